#pragma once
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/RootMotionReceiver.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace sf {

class Collider;
class PhysicsWorld;

/// A simulated body on its node. Its shape is made of the solid colliders on its node and below
/// it (down to the next body). Before each physics step a node moved by code teleports the body;
/// after the step a simulated body writes its pose back to the node. The centre of mass is the
/// centre of the body's collider when it has one, else the node's origin.
///
/// Moves inside a fixed step (MovePosition, root motion) stay collision-aware: a simulated body
/// gets the horizontal displacement as its velocity for that one step (vertical motion stays
/// with gravity), so walls and other bodies stop or push it; a kinematic body moves to the
/// target and pushes what is in the way.
class Rigidbody final : public Component, public RootMotionReceiver {
public:
    SF_COMPONENT(Rigidbody)

    Rigidbody();
    Rigidbody(const Rigidbody& other);  // settings only
    ~Rigidbody() override;

    // Settings.
    /// Mass, kg; default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);
    /// Linear drag, 1/s: each step the velocity is divided by (1 + drag × step); default 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag, 1/s, like drag; default 0.05.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    /// A kinematic body is moved only by code (MovePosition or its node) and pushes simulated
    /// bodies; switching it off hands the body to the simulation (it falls).
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    /// Locks rotation about world axes (an upright runner freezes x and z).
    void SetFreezeRotation(bool x, bool y, bool z);
    void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }
    bool freezeRotationX() const { return freeze_[0]; }
    bool freezeRotationY() const { return freeze_[1]; }
    bool freezeRotationZ() const { return freeze_[2]; }

    // State.
    /// Linear velocity, units/s.
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity, radians/s about world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    /// World pose of the body (its node's pose).
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Asleep, Bullet spends nothing on the body: no motion, no bounds, no contacts with other
    /// sleepers or static colliders. It wakes when moved (by code, a move or root motion),
    /// turned, given a velocity, a force or an impulse, pushed by a body that is awake, or when
    /// what it touches leaves the world. A body at rest for two seconds falls asleep by itself.
    bool isSleeping() const;
    void WakeUp();
    /// Puts a simulated body to sleep now when it rests: it stands on something (a contact
    /// holding it up) and nothing is pending for it. Its velocity is cleared. Returns whether it
    /// sleeps.
    bool Sleep();

    // Forces. Ignored while kinematic or outside the physics world.
    /// A force through the centre of mass for the next step, newtons.
    void AddForce(const glm::vec3& force);
    /// An instant change of momentum through the centre of mass, N·s.
    void AddImpulse(const glm::vec3& impulse);
    /// An instant impulse at a world point: pushes and, off the centre, spins the body.
    void AddImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint);

    // Moves, applied at the next physics step (the last call before the step wins).
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);
    /// Animation root motion: accumulated and applied at the next step like MovePosition.
    void ApplyRootMotion(const glm::vec3& worldDelta, const glm::quat& deltaRotation) override;

    /// Whether the body is in the physics world now (enabled on an active node).
    bool inWorld() const { return body_ != nullptr; }
    /// The solid colliders making up the body's shape now, in shape order.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void MakeBulletBody();
    /// Renews the Bullet body, fresh as new, for the node's pose now.
    void Create(PhysicsWorld& world);
    /// Out of the world; the Bullet body and shape are kept for the next time.
    void Leave();
    /// Mass, inertia, damping, gravity, rotation locks and flags onto the Bullet body.
    void ApplySettings();
    /// Remakes the compound from colliders_ (child poses relative to the node now).
    void RebuildShape();
    int filterGroup() const;
    int filterMask() const;
    /// Takes the body out of the world and back in (kinematic switch, filter change).
    void Readd();
    /// Body transform for a node pose, and back (the body's origin is its shape's centre).
    btTransform BodyPose(const glm::vec3& nodePosition, const glm::quat& nodeRotation) const;
    void NodePose(const btTransform& body, glm::vec3& position, glm::quat& rotation) const;
    /// `bounds`: the broadphase learns the new bounds now (else the next step's update does, as
    /// the body is awake then).
    void Teleport(const glm::vec3& position, const glm::quat& rotation, bool bounds);
    /// Node moved by code → body. True if it teleported.
    bool SyncFromNode(bool bounds);
    void WriteToNode();
    void PreStep(float dt);
    void PostStep();
    /// Wakes the body (a kinematic one too).
    void Wake();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freeze_[3] = {false, false, false};

    // Run-time state while in the physics world.
    PhysicsWorld* world_ = nullptr;
    struct Known {
        PhysicsWorld* world =
            nullptr;  ///< the world that counts it in its room, from its first join
    };
    FreshOnCopy<Known> known_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> ownedBody_;  // made with the component, kept out of the world
    btRigidBody* body_ = nullptr;             // the body while it is in the world
    std::vector<Collider*> colliders_;
    glm::vec3 inertia_{0.0f};
    // Pose of the body's origin in the node's space: its one collider's centre, else the node.
    glm::vec3 shapeOffset_{0.0f};
    glm::quat shapeRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedPosition_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Pending moves.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool hasRootMotion_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 rootDelta_{0.0f};
    glm::quat rootRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The move velocity of the current step, removed again after it.
    bool moving_ = false;
    bool movedKinematic_ = false;
    bool activeBeforeStep_ = false;
    glm::vec3 moveVelocity_{0.0f};
};

}  // namespace sf
