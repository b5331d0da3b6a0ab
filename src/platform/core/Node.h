#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {

class Scene;

/// A scene object: name, tag, layer, active flag, a place in the tree, a transform and its
/// components. Nodes are created through the engine and owned by their parent or scene.
class Node final : public Object {
public:
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity.
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Activation.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Tree.
    Node* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* root();
    /// Moves the node under `parent` (null: to the root of its scene). With worldPositionStays
    /// the world pose is kept; otherwise the local values are.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// A descendant by a "child/grandchild" path of names, or null.
    Node* Find(std::string_view path) const;
    /// The first descendant (depth first) with that name, or null.
    Node* FindDeep(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;
    int siblingIndex() const;

    // Transform (local values are relative to the parent). A world value, once worked out, is
    // kept until the node's own local values or those of an ancestor change, or it moves to
    // another parent; it is worked out as it always was, parent by parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        InvalidateWorld();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        InvalidateWorld();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        InvalidateWorld();
    }
    /// Local rotation from Euler angles in degrees (applied Z, then X, then Y).
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;  ///< world rotation as Euler angles in degrees
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);

    glm::vec3 forward() const;  ///< world +z of the node
    glm::vec3 right() const;    ///< world +x
    glm::vec3 up() const;       ///< world +y
    /// Turns the node so its forward points at `target`, keeping `worldUp` up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }

    glm::mat4 localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
        return glm::inverse(rotation()) * world;
    }

    // Components.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }
    /// This node first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && scene_)
            return;
        GetComponents<T>(out);
        for (const auto& ch : children_)
            ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Scene;
    Node(Engine& engine, std::string name);

    Component* Attach(std::unique_ptr<Component> c);
    /// Forgets the kept world values of this node and its subtree. A node that keeps nothing
    /// has nothing kept below it, so the walk stops there.
    void InvalidateWorld() {
        if (kept_ != 0)
            InvalidateSubtree();
    }
    void InvalidateSubtree();
    /// Notes `what` as kept here, and that the ancestors have kept values below them.
    void Keep(uint8_t what) const;
    void RefreshActive();
    void NotifyParentChanged();
    void Activate();
    void Deactivate();
    void SetSceneRecursive(Scene* scene);
    /// Takes the node out of its parent's children or its scene's roots, in time proportional
    /// to the siblings after it (none for the last).
    std::unique_ptr<Node> DetachFromOwner();
    void AdoptChild(std::unique_ptr<Node> child);
    /// Puts `node` at the end of `list` (a node's children or a scene's roots).
    static void Append(std::vector<std::unique_ptr<Node>>& list, std::unique_ptr<Node> node);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    /// Where the node stands among its parent's children or its scene's roots.
    size_t siblingIndex_ = 0;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // World values worked out before, kept until something above changes (bits of kept_:
    // what is kept here; kBelow alone, that something is kept further down).
    static constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kBelow = 16;
    mutable uint8_t kept_ = 0;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
};

}  // namespace sf
