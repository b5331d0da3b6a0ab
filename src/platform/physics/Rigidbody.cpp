#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/WorldImpl.h"

namespace sf {
using detail::ToBt;
using detail::ToGlm;

namespace {
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Bullet scales velocity by (1 - damping)^dt each step; the game's drag divides it by
// (1 + drag·dt). Same factor per fixed step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0)
        return 0;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

// The Bullet body is made with the component (and renewed in place when it joins the world),
// so a pooled copy switched on for the first time in play does not allocate.
Rigidbody::Rigidbody() {
    MakeBulletBody();
}

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      RootMotionReceiver(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      freeze_{other.freeze_[0], other.freeze_[1], other.freeze_[2]} {
    MakeBulletBody();
}

void Rigidbody::MakeBulletBody() {
    compound_ = std::make_unique<btCompoundShape>(/*enableDynamicAabbTree=*/false, 0);
    ownedBody_ = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, compound_.get()));
    colliders_.reserve(4);  // parts joining later (a shield) find room
}

Rigidbody::~Rigidbody() {
    if (world_)
        world_->RemoveBody(*this);
    if (known_.world)
        known_.world->Forget(*this);
}

// ---- Settings ---------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0)) {
        Log::Warning("[Physics] rigid body mass must be above 0; using 0.0001");
        mass = 1e-4f;
    }
    mass_ = mass;
    if (body_) {
        RebuildShape();  // inertia follows the mass
        body_->activate(true);
    }
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (body_)
        ApplySettings();
}

void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    if (body_)
        ApplySettings();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use)
        return;
    useGravity_ = use;
    if (body_) {
        ApplySettings();
        body_->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic)
        return;
    isKinematic_ = kinematic;
    if (!body_)
        return;
    if (!kinematic) {
        // A released body starts at rest, whatever its kinematic moves were.
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Bullet keeps static/kinematic bodies in other lists and filters their pairs on entry.
    Readd();
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    freeze_[0] = x;
    freeze_[1] = y;
    freeze_[2] = z;
    if (body_)
        ApplySettings();
}

// ---- State ------------------------------------------------------------------------------------

glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!body_ || isKinematic_)
        return;
    body_->setLinearVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0)
        body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    if (!body_ || isKinematic_)
        return;
    body_->setAngularVelocity(ToBt(angularVelocity));
    if (glm::dot(angularVelocity, angularVelocity) > 0)
        body_->activate(true);
}

glm::vec3 Rigidbody::position() const {
    return node()->position();
}
glm::quat Rigidbody::rotation() const {
    return node()->rotation();
}

bool Rigidbody::isSleeping() const {
    return body_ && !body_->isActive();
}

void Rigidbody::WakeUp() {
    if (body_)
        Wake();
}

void Rigidbody::Wake() {
    body_->activate(true);
}

bool Rigidbody::Sleep() {
    if (!body_ || isKinematic_)
        return false;
    if (!body_->isActive())
        return true;
    if (hasMovePosition_ || hasMoveRotation_ || hasRootMotion_ ||
        !world_->IsStandingOnSomething(*this))
        return false;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    body_->setActivationState(ISLAND_SLEEPING);
    return true;
}

// ---- Forces -----------------------------------------------------------------------------------

void Rigidbody::AddForce(const glm::vec3& force) {
    if (!body_ || isKinematic_)
        return;
    body_->applyCentralForce(ToBt(force));
    body_->activate(true);
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (!body_ || isKinematic_)
        return;
    body_->applyCentralImpulse(ToBt(impulse));
    body_->activate(true);
}

void Rigidbody::AddImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint) {
    if (!body_ || isKinematic_)
        return;
    const btVector3 relative = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    body_->applyImpulse(ToBt(impulse), relative);
    body_->activate(true);
}

// ---- Moves ------------------------------------------------------------------------------------

void Rigidbody::MovePosition(const glm::vec3& worldPosition) {
    if (!body_) {
        node()->SetPosition(worldPosition);
        return;
    }
    hasMovePosition_ = true;
    movePosition_ = worldPosition;
}

void Rigidbody::MoveRotation(const glm::quat& worldRotation) {
    if (!body_) {
        node()->SetRotation(worldRotation);
        return;
    }
    hasMoveRotation_ = true;
    moveRotation_ = glm::normalize(worldRotation);
}

void Rigidbody::ApplyRootMotion(const glm::vec3& worldDelta, const glm::quat& deltaRotation) {
    if (!body_) {
        node()->SetPositionAndRotation(node()->position() + worldDelta,
                                       glm::normalize(deltaRotation * node()->rotation()));
        return;
    }
    hasRootMotion_ = true;
    rootDelta_ += worldDelta;
    rootRotation_ = glm::normalize(deltaRotation * rootRotation_);
}

// ---- Life in the world ------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    if (!world) {
        Log::Error("[Physics] rigid body on '" + node()->name() +
                   "' has no physics world: add sf::PhysicsWorld to the engine first");
        return;
    }
    world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_)
        world_->RemoveBody(*this);
}

void Rigidbody::Create(PhysicsWorld& world) {
    world_ = &world;
    // Renewed in place: the state of a new body without asking the allocator again.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    ownedBody_->~btRigidBody();
    new (ownedBody_.get()) btRigidBody(info);
    body_ = ownedBody_.get();
    body_->setUserPointer(this);
    body_->setUserIndex(detail::kBodyObject);
    syncedPosition_ = node()->position();
    syncedRotation_ = node()->rotation();
    body_->setCenterOfMassTransform(ToBt(syncedPosition_, syncedRotation_));
    inertia_ = glm::vec3(0.0f);
    hasMovePosition_ = hasMoveRotation_ = hasRootMotion_ = false;
    rootDelta_ = glm::vec3(0.0f);
    rootRotation_ = kIdentity;
    moving_ = movedKinematic_ = false;
    RebuildShape();
}

void Rigidbody::Leave() {
    body_ = nullptr;
    colliders_.clear();
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
    world_ = nullptr;
}

void Rigidbody::ApplySettings() {
    btRigidBody& b = *body_;
    const float dt = engine().fixedDeltaTime();
    if (isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // Not static: Bullet derives a kinematic body's velocity from its moves only while it
        // is on the list of non-static bodies.
        b.setCollisionFlags((b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        // One that stands still falls asleep like any body (Bullet: two seconds without moving)
        // and is woken whenever code moves it.
        if (b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
    } else {
        b.setMassProps(mass_, ToBt(inertia_));
        b.setCollisionFlags(b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                      btCollisionObject::CF_STATIC_OBJECT));
        if (b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
    }
    b.updateInertiaTensor();
    b.setDamping(BulletDamping(drag_, dt), BulletDamping(angularDrag_, dt));
    if (useGravity_ && !isKinematic_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(world_->gravity()));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setAngularFactor(
        btVector3(freeze_[0] ? 0.0f : 1.0f, freeze_[1] ? 0.0f : 1.0f, freeze_[2] ? 0.0f : 1.0f));
    const Collider* first = colliders_.empty() ? nullptr : colliders_.front();
    b.setFriction(first ? first->friction() : 0.6f);
    b.setRestitution(first ? first->bounciness() : 0.0f);
}

int Rigidbody::filterGroup() const {
    uint32_t group = 0;
    for (const Collider* c : colliders_)
        group |= LayerMask::Bit(c->layer_);
    if (!group)
        group = LayerMask::Bit(world_->LayerIndex(node()->layer()));
    return static_cast<int>(group);
}

int Rigidbody::filterMask() const {
    uint32_t mask = 0;
    const uint32_t group = static_cast<uint32_t>(filterGroup());
    for (int layer = 0; layer < LayerTable::kMaxLayers; ++layer)
        if (group & (1u << layer))
            mask |= world_->CollisionMaskOf(layer);
    return static_cast<int>(mask);
}

void Rigidbody::RebuildShape() {
    btCompoundShape& compound = *compound_;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const glm::vec3 nodePosition = node()->position();
    const glm::quat nodeRotation = node()->rotation();
    const glm::quat toNode = glm::inverse(nodeRotation);
    // One collider is the body's shape itself, with the body's origin at the shape's centre;
    // several make a compound around the node's origin. (A compound pair costs Bullet more
    // and allocates as pairs come and go.)
    btCollisionShape* shape = compound_.get();
    shapeOffset_ = glm::vec3(0.0f);
    shapeRotation_ = kIdentity;
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        c->childIndex_ = static_cast<int>(i);
        glm::vec3 p;
        glm::quat r;
        c->ShapePose(p, r);
        const glm::vec3 localPosition = toNode * (p - nodePosition);
        const glm::quat localRotation = glm::normalize(toNode * r);
        if (colliders_.size() == 1) {
            shapeOffset_ = localPosition;
            shapeRotation_ = localRotation;
            shape = c->shape_.get();
        } else {
            compound.addChildShape(ToBt(localPosition, localRotation), c->shape_.get());
        }
    }
    if (!colliders_.empty()) {
        shape->calculateLocalInertia(mass_, inertia);
        inertia_ = ToGlm(inertia);
    } else if (inertia_ == glm::vec3(0.0f)) {
        // No shape (yet): a ball of half a unit, so impulses off the centre still turn it.
        inertia_ = glm::vec3(0.1f * mass_);
    }
    const bool newShape = body_->getCollisionShape() != shape;
    if (newShape)
        body_->setCollisionShape(shape);
    // The node stays where it is; the body's origin follows the shape.
    const btTransform pose = BodyPose(nodePosition, nodeRotation);
    body_->setWorldTransform(pose);
    body_->setInterpolationWorldTransform(pose);
    syncedPosition_ = nodePosition;
    syncedRotation_ = nodeRotation;
    ApplySettings();
    btBroadphaseProxy* proxy = body_->getBroadphaseHandle();
    if (!proxy)
        return;  // not added yet
    // Bullet keeps per-pair algorithms chosen by shape type: a new shape needs new pairs.
    if (newShape || proxy->m_collisionFilterGroup != filterGroup() ||
        proxy->m_collisionFilterMask != filterMask()) {
        Readd();
    } else {
        world_->impl_->world.updateSingleAabb(body_);
    }
}

btTransform Rigidbody::BodyPose(const glm::vec3& nodePosition,
                                const glm::quat& nodeRotation) const {
    return ToBt(nodePosition, nodeRotation) * ToBt(shapeOffset_, shapeRotation_);
}

void Rigidbody::NodePose(const btTransform& body, glm::vec3& position, glm::quat& rotation) const {
    const btTransform n = body * ToBt(shapeOffset_, shapeRotation_).inverse();
    position = ToGlm(n.getOrigin());
    rotation = glm::normalize(ToGlm(n.getRotation()));
}

void Rigidbody::Readd() {
    btDiscreteDynamicsWorld& w = world_->impl_->world;
    w.removeRigidBody(body_);
    ApplySettings();
    w.addRigidBody(body_, filterGroup(), filterMask());
    // addRigidBody puts bodies that look static to sleep and resets gravity; settle both.
    ApplySettings();
    if (!isKinematic_)
        body_->activate(true);
}

void Rigidbody::Teleport(const glm::vec3& position, const glm::quat& rotation, bool bounds) {
    const btTransform t = BodyPose(position, rotation);
    if (isKinematic_) {
        body_->setWorldTransform(t);
        body_->setInterpolationWorldTransform(t);  // a jump, not a move: no velocity from it
    } else {
        body_->setCenterOfMassTransform(t);
    }
    Wake();
    if (bounds)
        world_->impl_->world.updateSingleAabb(body_);
}

bool Rigidbody::SyncFromNode(bool bounds) {
    const glm::vec3 p = node()->position();
    const glm::quat r = node()->rotation();
    if (p == syncedPosition_ && r == syncedRotation_)
        return false;
    syncedPosition_ = p;
    syncedRotation_ = r;
    Teleport(p, r, bounds);
    return true;
}

void Rigidbody::WriteToNode() {
    glm::vec3 p;
    glm::quat r;
    NodePose(body_->getWorldTransform(), p, r);
    node()->SetPositionAndRotation(p, r);
    syncedPosition_ = node()->position();
    syncedRotation_ = node()->rotation();
}

void Rigidbody::PreStep(float dt) {
    btRigidBody& b = *body_;
    const bool moves = hasMovePosition_ || hasRootMotion_;
    const bool turns = hasMoveRotation_ || (hasRootMotion_ && rootRotation_ != kIdentity);
    if (moves || turns) {
        glm::vec3 from;
        glm::quat current;
        NodePose(b.getWorldTransform(), from, current);
        const glm::vec3 to = (hasMovePosition_ ? movePosition_ : from) + rootDelta_;
        glm::quat rotation = hasMoveRotation_ ? moveRotation_ : current;
        rotation = glm::normalize(rootRotation_ * rotation);
        Wake();
        if (isKinematic_) {
            // The interpolation transform keeps the old pose: Bullet turns the difference into
            // the kinematic body's velocity, so it pushes what it moves into.
            b.setWorldTransform(BodyPose(to, rotation));
            movedKinematic_ = true;
        } else {
            if (turns)
                b.setCenterOfMassTransform(BodyPose(from, rotation));
            if (moves) {
                const glm::vec3 d = to - from;
                moveVelocity_ = glm::vec3(d.x / dt, 0.0f, d.z / dt);
                // Undo the step's damping so the body covers the full displacement, and drop
                // friction for the step: the move decides the horizontal motion.
                const float keep = std::pow(1.0f - b.getLinearDamping(), dt);
                const glm::vec3 v = moveVelocity_ / (keep > 0 ? keep : 1.0f);
                b.setLinearVelocity(btVector3(v.x, b.getLinearVelocity().y(), v.z));
                b.setFriction(0);
                moving_ = true;
            }
        }
    }
    hasMovePosition_ = hasMoveRotation_ = hasRootMotion_ = false;
    rootDelta_ = glm::vec3(0.0f);
    rootRotation_ = kIdentity;
    activeBeforeStep_ = b.isActive();
}

void Rigidbody::PostStep() {
    btRigidBody& b = *body_;
    if (isKinematic_) {
        if (movedKinematic_)
            WriteToNode();
        movedKinematic_ = false;
        return;
    }
    if (moving_) {
        // Take the move's velocity away again; what the step added beyond it (a push) stays,
        // but a blocked move leaves no velocity backwards.
        moving_ = false;
        const btVector3 v = b.getLinearVelocity();
        glm::vec2 rest(v.x() - moveVelocity_.x, v.z() - moveVelocity_.z);
        const glm::vec2 move(moveVelocity_.x, moveVelocity_.z);
        const float length = glm::length(move);
        if (length > 0) {
            const glm::vec2 u = move / length;
            const float along = glm::dot(rest, u);
            if (along < 0)
                rest -= along * u;
        }
        b.setLinearVelocity(btVector3(rest.x, v.y(), rest.y));
        const Collider* first = colliders_.empty() ? nullptr : colliders_.front();
        b.setFriction(first ? first->friction() : 0.6f);
    }
    if (activeBeforeStep_ || b.isActive())
        WriteToNode();
}

}  // namespace sf
