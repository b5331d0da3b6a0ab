#pragma once
// The Bullet side of PhysicsWorld. Private to the physics layer.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>

#include "platform/physics/PhysicsWorld.h"

namespace sf {

class Collider;
class Rigidbody;

namespace detail {

/// What a Bullet collision object stands for: its user index says which component its user
/// pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

inline Rigidbody* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<Rigidbody*>(o->getUserPointer())
                                            : nullptr;
}
inline Collider* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<Collider*>(o->getUserPointer())
                                                : nullptr;
}

/// The collider a contact point or query hit refers to: a collider's own object, or the part
/// of a body with that index in the body's shape.
Collider* PartOf(const btCollisionObject* o, int childIndex);

/// Which pairs the broadphase lets through: layers that collide, never two parts of one body,
/// at least one body, and then a trigger or a simulated body (kinematic-on-static contacts
/// would do nothing).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// Bullet's solver, with room made up front in its working arrays: they grow to the largest
/// batch of bodies and contacts seen, and a new high would otherwise allocate in the middle of
/// a match.
struct Solver final : btSequentialImpulseConstraintSolver {
    void Reserve(int bodies, int contacts) {
        m_tmpSolverBodyPool.reserve(bodies + 1);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);  // one per contact point
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
};

}  // namespace detail

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    detail::Solver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter filter;
    // Bullet's own time, while measured: its tick callbacks bracket each step.
    std::chrono::steady_clock::time_point tickStart;
    double bulletSeconds = 0;
    static void BeforeStep(btDynamicsWorld* w, btScalar) {
        static_cast<Impl*>(w->getWorldUserInfo())->tickStart = std::chrono::steady_clock::now();
    }
    static void AfterStep(btDynamicsWorld* w, btScalar) {
        auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
        const std::chrono::duration<double> spent =
            std::chrono::steady_clock::now() - impl->tickStart;
        impl->bulletSeconds += spent.count();
    }
};

}  // namespace sf
