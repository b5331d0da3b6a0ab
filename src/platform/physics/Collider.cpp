/*
 * Builds a collider's Bullet shape and object, and passes changes in its life on to the physics
 * world. Shape settings go through ShapeChanged, which marks the shape stale and has it placed
 * again if the collider is in a world. EnsureShape then makes a new shape only for a stale flag or
 * another scale. New and copied colliders wait in a per-thread list until PreparePending makes
 * their Bullet parts ahead of use.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"

namespace sf {
namespace {
// Colliders of this thread still to be prepared, by handles that read null once a collider is
// gone (plain ones: a clone under way must not track them as it tracks copied references).
thread_local std::vector<WeakHandle<Collider>> pending;
}  // namespace

Collider::Collider() {
    pending.emplace_back(this);
}

// Copies must enlist themselves too, as the default constructor does not run for them.
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      isTrigger_(other.isTrigger_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {
    pending.emplace_back(this);
}

bool Collider::PreparePending() {
    if (pending.empty())
        return false;
    for (const WeakHandle<Collider>& handle : pending) {
        Collider* c = handle.get();
        if (!c || !c->node())
            continue;
        if (!c->ownedObject_)
            c->ownedObject_ = std::make_unique<btCollisionObject>();
        c->EnsureShape();
    }
    pending.clear();
    return true;
}

void Collider::EnsureShape() {
    // The sign is dropped so that a mirrored node, say scale -2, still gives a shape of positive
    // size.
    const glm::vec3 scale = glm::abs(node()->lossyScale());
    if (shape_ && !shapeStale_ && scale == shapeScale_)
        return;
    // The old shape is deleted here, which is why ShapeChanged takes the collider out of its place
    // before putting it back.
    shape_.reset(CreateShape(scale));
    shape_->setUserPointer(this);
    shapeScale_ = scale;
    shapeStale_ = false;
}

Collider::~Collider() {
    if (world_)
        world_->RemoveCollider(*this);
    // A collider that is switched off can still be counted by the world it first joined, so this
    // is separate from leaving world_.
    if (known_.world)
        known_.world->Forget(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = friction < 0 ? 0 : friction;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness < 0 ? 0 : bounciness;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_)
        return body_;
    // Outside the world body_ means nothing yet, so the body is looked up through the node's
    // parents.
    if (!node() || !canJoinBody())
        return nullptr;
    return node()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        Log::Error("[Physics] collider on '" + node()->name() +
                   "' has no physics world: add sf::PhysicsWorld to the engine first");
        return;
    }
    world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_)
        world_->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
    if (world_)
        world_->ColliderReparented(*this);
}

void Collider::ShapeChanged() {
    // Set before the world check, so a collider changed while switched off gets its new shape
    // later.
    shapeStale_ = true;
    if (!world_)
        return;
    world_->UnplaceCollider(*this);
    world_->PlaceCollider(*this);
}

void Collider::ShapePose(glm::vec3& position, glm::quat& rotation) const {
    const Node* n = node();
    rotation = n->rotation();
    // The offset is scaled, then rotated: center (1,0,0) at scale 2, turned 90 degrees about y,
    // lands at (0,0,-2) from the node.
    position = n->position() + rotation * (n->lossyScale() * center_);
}

bool Collider::SyncStandalone() {
    const Node* n = node();
    const glm::vec3 p = n->position();
    const glm::quat r = n->rotation();
    if (p == syncedPosition_ && r == syncedRotation_)
        return false;
    syncedPosition_ = p;
    syncedRotation_ = r;
    glm::vec3 shapePosition;
    glm::quat shapeRotation;
    ShapePose(shapePosition, shapeRotation);
    const btTransform t = detail::ToBt(shapePosition, shapeRotation);
    object_->setWorldTransform(t);
    object_->setInterpolationWorldTransform(t);
    return true;
}

}  // namespace sf
