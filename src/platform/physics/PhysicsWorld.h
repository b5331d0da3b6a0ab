#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

class btCollisionObject;

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerContacts.h"

namespace sf {

class Collider;
class Rigidbody;

/// The physics world of one engine (Bullet underneath): add it with
/// `engine.AddSystem<sf::PhysicsWorld>()` before creating bodies and colliders; components find
/// it with `engine().GetSystem<sf::PhysicsWorld>()`.
///
/// Each fixed step: nodes moved by code teleport their bodies, pending moves become velocities,
/// Bullet advances exactly one step of the fixed length, simulated bodies write their poses back
/// to their nodes, and then new trigger touches are delivered: for a pair that began touching,
/// OnTriggerEnter(other) is called on every active, enabled component of each collider's node,
/// and of its body's node when that is a different node. A pair touches when at least one
/// collider is a trigger and at least one has a body; it is reported again only after it
/// stopped touching (or one of the two left the world) and touched again. Once a collider leaves
/// the world (switched off or destroyed, also by a callback), nothing more is said about it.
class PhysicsWorld final : public EngineSystem {
public:
    /// The layer table already loaded, or the one of the default data folder.
    PhysicsWorld();
    /// Loads the layer table from <dataFolder>/Physics/Layers.json.
    explicit PhysicsWorld(const std::filesystem::path& dataFolder);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity, units/s²; default (0, -9.81, 0).
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    void FixedStep(float fixedDeltaTime) override;
    /// Pushes nodes moved by code (and colliders whose node changed layer) to Bullet now.
    /// Queries do this themselves.
    void SyncTransforms() { SyncTransforms(true); }

    /// Rays are cut at this length, units.
    static constexpr float kLongestRay = 10000.0f;

    /// The nearest collider hit by a ray from `origin` along `direction` (need not be unit
    /// length) within `maxDistance` (infinity allowed) on the layers of `layerMask`. Fills `hit`
    /// (may be null) and returns true on a hit. A ray starting inside a collider does not hit it.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit, TriggerQuery triggers = TriggerQuery::Ignore);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 uint32_t layerMask = LayerMask::kEverything) {
        return Raycast(origin, direction, maxDistance, layerMask, hit);
    }
    /// The colliders on the layers of `layerMask` that overlap a sphere, each once; appends to
    /// `out` and returns how many it appended.
    size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                         uint32_t layerMask = LayerMask::kEverything,
                         TriggerQuery triggers = TriggerQuery::Ignore);

    /// The layer table the world was made with: layer names and which layers collide.
    const LayerTable& layers() const { return layers_; }

    // Counts for tests and benchmarks.
    uint64_t stepCount() const { return stepCount_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliderCount_; }
    /// Pairs touching after the last step (at least one of them a trigger).
    size_t touchingPairCount() const { return contacts_.touching().size(); }
    bool IsTouching(const Collider& a, const Collider& b) const;

    /// Benchmarks: while on, the time Bullet spends inside each of its steps (from its pre-tick
    /// to its tick callback: collisions, solver, integration) is added up.
    void SetMeasureBulletTime(bool on);
    /// Seconds spent inside Bullet's steps while measuring.
    double bulletSeconds() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Init();
    // Called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Puts the collider where it belongs now (its body's shape or its own object).
    void PlaceCollider(Collider& collider);
    void UnplaceCollider(Collider& collider);
    /// Takes the collider's own object out of the world (the object is kept).
    void RemoveOwnObject(Collider& collider);
    /// The collider's node or an ancestor got a new parent: it may belong to another body now.
    void ColliderReparented(Collider& collider);
    Rigidbody* FindBodyFor(const Collider& collider) const;
    /// A node's layer as a table index (an index out of range counts as layer 0).
    int LayerIndex(int nodeLayer) const;
    int LayerOf(const Collider& collider) const;
    uint32_t CollisionMaskOf(int layer) const { return layers_.collides[layer]; }

    /// `bounds`: tell the broadphase the new bounds of moved bodies now (a query follows);
    /// before a step its own update of the awake bodies does.
    void SyncTransforms(bool bounds);
    /// Whether a contact of the last step holds the body up (a point under it, the other
    /// side's normal pointing up).
    bool IsStandingOnSomething(const Rigidbody& body) const;
    /// Wakes the bodies touching the object that is about to leave the world: what rested on
    /// it must fall or move on.
    void WakeTouching(const btCollisionObject& leaving);

    void GatherTouches();
    void DeliverEnters();

    std::unique_ptr<Impl> impl_;
    LayerTable layers_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t stepCount_ = 0;
    bool aabbsStale_ = false;  // bodies moved by a step since the broadphase last looked

    /// Contact points per body the solver has room for up front.
    static constexpr size_t kSolverContactsPerBody = 8;
    /// Room in our lists and Bullet's working arrays for twice the colliders and bodies known
    /// to the world, made as they join: play itself does not allocate, also when bodies that
    /// have waited out of the world (pooled shots and effects) all join at once.
    void MakeRoom();
    /// A body or collider joins the world for the first time, or one that has is destroyed.
    void Know(Rigidbody& body);
    void Know(Collider& collider);
    void Forget(const Rigidbody& body);
    void Forget(const Collider& collider);
    size_t knownBodies_ = 0;
    size_t knownColliders_ = 0;
    /// Free blocks for the Bullet objects of everything that may join the world.
    void KeepBulletBlocks();
    size_t colliderRoom_ = 0;
    size_t bodyRoom_ = 0;

    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> standalone_;  // colliders with an object of their own
    std::vector<Collider*> slots_;       // slot → collider; slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    size_t colliderCount_ = 0;
    TriggerContacts contacts_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> deliveries_;
};

}  // namespace sf
