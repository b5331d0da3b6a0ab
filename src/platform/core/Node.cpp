/*
 * Keeps a node's place in the tree, its activation and its transform in step. Changes to
 * activation and to the parent both go through RefreshActive, which compares the wanted state with
 * the current one and runs the component hooks down the subtree only when they differ. World
 * values are derived on request from the parent chain, and values below a root are cached in
 * kept_. Writing a local value or moving the node clears that cache downwards, so code that writes
 * a local field directly must call InvalidateWorld itself.
 */
#include "platform/core/Node.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace sf {
namespace {
glm::quat FromEulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 after the shift, while
// -0.0001 becomes about 359.9999 and is shown as 0.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0)
        w += 360.0f;
    if (w >= 359.9995f)
        w = 0;  // keep tiny negatives from showing as 360
    return w;
}
}  // namespace

Node::Node(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components (components may still look at their node while going).
    children_.clear();
    components_.clear();
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActive();
}

// A child follows its parent's activeInHierarchy_, whereas a root needs a loaded scene. Returning
// on an unchanged state keeps the enable and disable hooks from firing twice.
void Node::RefreshActive() {
    const bool should =
        activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLoaded()));
    if (should == activeInHierarchy_)
        return;
    if (should)
        Activate();
    else
        Deactivate();
}

void Node::Activate() {
    // Set before any hook runs, so a hook that switches the node off again clears it through
    // Deactivate, and both loops below stop.
    activeInHierarchy_ = true;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_)
            continue;
        if (!c->awoken_) {
            // Marked before the call so that a nested activation from inside Awake can't run Awake
            // a second time.
            c->awoken_ = true;
            c->Awake();
        }
        // Checked afresh because Awake may have deactivated the node, disabled the component or
        // already made it live.
        if (activeInHierarchy_ && c->enabled_ && !c->live_) {
            engine_->MakeLive(c);
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < children_.size() && activeInHierarchy_; ++i) {
        Node* ch = children_[i].get();
        if (ch->activeSelf_ && !ch->activeInHierarchy_)
            ch->Activate();
    }
}

void Node::Deactivate() {
    activeInHierarchy_ = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) {
            engine_->MakeDead(c);
            c->OnDisable();
        }
        // Runs for components that weren't live too, so a disabled component's routines also end
        // with the node.
        c->StopAllRoutines();
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* ch = children_[i].get();
        if (ch->activeInHierarchy_)
            ch->Deactivate();
    }
}

Component* Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    // On an inactive node Awake is put off until Activate first reaches the component.
    if (activeInHierarchy_) {
        raw->awoken_ = true;
        raw->Awake();
        if (activeInHierarchy_ && raw->enabled_ && !raw->live_ && raw->node_ == this) {
            engine_->MakeLive(raw);
            raw->OnEnable();
        }
    }
    return raw;
}

void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_)
        ch->SetSceneRecursive(scene);
}

void Node::Append(std::vector<std::unique_ptr<Node>>& list, std::unique_ptr<Node> node) {
    // The index must equal the node's position in the list, because DetachFromOwner uses it to
    // find the node without a search.
    node->siblingIndex_ = list.size();
    list.push_back(std::move(node));
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const size_t at = siblingIndex_;
    // Ownership is taken out before the erase, which would otherwise leave only an empty pointer's
    // slot to remove. Taking index 1 out of four siblings then renumbers the old 2 and 3 as 1 and
    // 2.
    std::unique_ptr<Node> self = std::move(list[at]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < list.size(); ++i)
        list[i]->siblingIndex_ = i;
    parent_ = nullptr;
    InvalidateWorld();
    return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    child->InvalidateWorld();
    child->SetSceneRecursive(scene_);
    Append(children_, std::move(child));
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && (parent == this || parent->IsChildOf(this)))
        return;  // would make a cycle
    // The world pose is read while the old parent is still attached, since detaching clears both
    // the link and the cached values.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    std::unique_ptr<Node> self = DetachFromOwner();
    if (parent) {
        parent->AdoptChild(std::move(self));
    } else {
        Append(scene_->roots_, std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Scale is divided per axis: a world scale of 2 under a parent scale of 4 gives a local
        // scale of 0.5.
        localScale_ = ws / ps;
        InvalidateWorld();
    }
    // Done once the node is in its new place, as the new parent may differ in activity from the
    // old one.
    RefreshActive();
    NotifyParentChanged();
}

void Node::NotifyParentChanged() {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->awoken_)
            components_[i]->OnTransformParentChanged();
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->NotifyParentChanged();
}

// Each step takes the first child with a matching name and never backtracks to a later namesake.
// For "a/b" it finds "a", then looks for "b" below it. An empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& ch : n->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        if (!next)
            return nullptr;
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
    for (const auto& ch : children_) {
        if (ch->name_ == name)
            return ch.get();
        if (Node* n = ch->FindDeep(name))
            return n;
    }
    return nullptr;
}

// The walk starts at the parent, so a node isn't its own child; SetParent therefore tests that
// case separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor)
            return true;
    return false;
}

int Node::siblingIndex() const {
    return static_cast<int>(siblingIndex_);
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEulerDegrees(degrees);
    InvalidateWorld();
}

// Children with kept_ at 0 are skipped, which relies on Keep having marked every ancestor of a
// cached value.
void Node::InvalidateSubtree() {
    kept_ = 0;
    for (const auto& ch : children_)
        if (ch->kept_ != 0)
            ch->InvalidateSubtree();
}

void Node::Keep(uint8_t what) const {
    kept_ |= what;
    // Stops at the first ancestor already marked, because everything above that one is marked as
    // well.
    for (const Node* n = parent_; n && n->kept_ == 0; n = n->parent_)
        n->kept_ = kBelow;
}

glm::mat4 Node::localToWorld() const {
    if (kept_ & kMatrix)
        return world_;
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * m : m;
    Keep(kMatrix);
    return world_;
}

glm::vec3 Node::position() const {
    if (!parent_)
        return localPosition_;
    if (!(kept_ & kPosition)) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        Keep(kPosition);
    }
    return worldPosition_;
}

glm::quat Node::rotation() const {
    if (!parent_)
        return localRotation_;
    if (!(kept_ & kRotation)) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        Keep(kRotation);
    }
    return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
// it can differ from the scaling in localToWorld.
glm::vec3 Node::lossyScale() const {
    if (!parent_)
        return localScale_;
    if (!(kept_ & kScale)) {
        worldScale_ = parent_->lossyScale() * localScale_;
        Keep(kScale);
    }
    return worldScale_;
}

glm::vec3 Node::eulerAngles() const {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation()), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Node::SetPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    InvalidateWorld();
}

void Node::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    InvalidateWorld();
}

void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Node::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // Compares the squared distance, so a target within about 0.000001 units leaves the rotation
    // alone instead of normalizing a near-zero vector.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A direction almost parallel to the up vector leaves the sideways axis undefined. Looking
    // straight up with the default up therefore uses +z instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = {0, 0, 1};
    SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    const glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, outermost parent first. With position 1, scale 2 and
    // no rotation, local 3 maps to 7, and (7 - 1) / 2 gives 3 back. Scale must be non-zero on each
    // axis for this to work.
    return (glm::inverse(localRotation_) * (inParent - localPosition_)) / localScale_;
}

}  // namespace sf
