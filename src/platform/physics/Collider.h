#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"

class btCollisionObject;
class btCollisionShape;

namespace sf {

class PhysicsWorld;
class Rigidbody;

/// Base of the collider components. A solid collider on a rigid body's node or below it (down
/// to the next body) becomes part of that body's shape; a solid collider without a body is
/// static. A trigger collider never pushes anything: it reports touches through
/// OnTriggerEnter and follows its node (and so its body). The collider's layer is its node's
/// layer. Switching the component off, deactivating the node or destroying it takes the
/// collider out of the physics world at once.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);  // settings only
    ~Collider() override;

    /// Offset of the shape from the node, in the node's local space (scaled with the node).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Friction coefficient (Bullet multiplies the two touching values); default 0.6. A body
    /// takes the value of its first collider.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, 0 = no bounce; default 0. A body takes the value of its first collider.
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// Whether the collider is in the physics world now (enabled on an active node).
    bool inWorld() const { return slot_ != 0; }
    /// The collision layer it is in the world with (its node's layer, checked every step).
    int layer() const { return layer_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

protected:
    /// Call after a shape setting changed: rebuilds the collider if it is in the world.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    /// A new Bullet shape for the given lossy scale of the node (caller owns it).
    virtual btCollisionShape* CreateShape(const glm::vec3& scale) const = 0;
    /// Planes never move, so they never join a body.
    virtual bool canJoinBody() const { return true; }

    /// World pose of the shape's origin for a node pose.
    void ShapePose(glm::vec3& position, glm::quat& rotation) const;
    /// Makes the shape for the node's scale now, unless the one there is still right.
    void EnsureShape();
    /// Colliders made on this thread since the last call get their Bullet object and shape
    /// now: pooled copies switched on for the first time in play (a hit volume at its first
    /// swing) then find them made. The physics world calls it before each step. Returns
    /// whether there were any.
    static bool PreparePending();
    /// Moves the collider's own object to its node when the node moved; true if it did.
    bool SyncStandalone();

    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    // Run-time state, owned by the physics world while the collider is in it.
    PhysicsWorld* world_ = nullptr;
    struct Known {
        PhysicsWorld* world =
            nullptr;  ///< the world that counts it in its room, from its first join
    };
    FreshOnCopy<Known> known_;
    uint32_t slot_ = 0;          // 0 = not in the world
    Rigidbody* body_ = nullptr;  // attached body, null = static
    int childIndex_ = -1;        // index in the body's compound, -1 = own object
    int layer_ = 0;              // the layer it was added with
    bool placed_ = false;        // in its body's shape or in the world with its own object
    // The shape and the own object are made once and kept while the collider is switched off;
    // the shape is made again only when its settings or the node's scale changed.
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 shapeScale_{0.0f};  // the node's scale the shape was made for
    bool shapeStale_ = true;      // a shape setting changed since the shape was made
    std::unique_ptr<btCollisionObject> ownedObject_;
    btCollisionObject* object_ = nullptr;  // own object (static or trigger) while in the world
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace sf
