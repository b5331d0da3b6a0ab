// Ray casts and overlap tests of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/WorldImpl.h"

namespace sf {
using detail::ToBt;
using detail::ToGlm;

// The body is looked up at call time, so the collider must still be alive; without a collider the
// result is null.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace {

// Tests one collider against the query. A collider on layer 3 has bit 8, so mask 0x9 accepts it
// and mask 0x7 does not; a layer out of range has bit 0 and matches no mask.
bool Accepts(const Collider* c, uint32_t mask, TriggerQuery triggers) {
    return c && (mask & LayerMask::Bit(c->layer())) &&
           (triggers == TriggerQuery::Collide || !c->isTrigger());
}

// Object-level test; the parts of a body are checked one by one as they are hit.
bool MayHit(const btBroadphaseProxy* proxy, uint32_t mask, TriggerQuery triggers) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask))
        return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Collider* c = detail::ColliderOf(o);
    // A body's object has no single collider, so it passes here and addSingleResult decides for
    // each part once the part is known.
    return !c || Accepts(c, mask, triggers);
}

// Keeps the closest accepted hit. Bullet tests later objects only up to m_closestHitFraction, so
// each accepted hit shortens the ray and a later one can only be nearer.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    NearestRay(uint32_t mask, TriggerQuery triggers) : mask(mask), triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(proxy, mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const btCollisionObject* o = r.m_collisionObject;
        // For a body's compound, Bullet reports the part's index as the triangle index.
        const int part =
            detail::BodyOf(o) && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = detail::PartOf(o, part);
        if (!Accepts(c, mask, triggers))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        collider = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    uint32_t mask;
    TriggerQuery triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// Collects the colliders that touch the probe. `first` marks where this query's results begin in
// `out`, so duplicates are looked for only from there and entries of the caller are left alone.
struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* probe, uint32_t mask, TriggerQuery triggers,
             std::vector<Collider*>& out)
        : probe(probe), mask(mask), triggers(triggers), out(out), first(out.size()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return MayHit(proxy, mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points where the shapes are merely close; a positive distance means
        // there is still a gap.
        if (p.getDistance() > 0)
            return 0;
        // The probe may arrive on either side of the pair, so the other side supplies both the
        // object and the part index.
        const bool aIsProbe = a->getCollisionObject() == probe;
        Collider* c = detail::PartOf(aIsProbe ? b->getCollisionObject() : a->getCollisionObject(),
                                     aIsProbe ? indexB : indexA);
        if (!Accepts(c, mask, triggers))
            return 0;
        // One collider can give several contact points, and a body one for each part.
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), c) == out.end())
            out.push_back(c);
        return 0;
    }

    const btCollisionObject* probe;
    uint32_t mask;
    TriggerQuery triggers;
    std::vector<Collider*>& out;
    size_t first;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit, TriggerQuery triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN, while an infinite maxDistance passes and is cut
    // below.
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0) || !layerMask)
        return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
        return false;
    btDiscreteDynamicsWorld& w = impl_->world;
    if (w.getNumCollisionObjects() == 0)
        return false;
    SyncTransforms();
    // A step leaves the bounds of moved bodies outdated. The first query after it refreshes them,
    // before they are read for the ray's length and by the broadphase.
    if (aabbsStale_) {
        w.updateAabbs();
        aabbsStale_ = false;
    }
    // A long ray ends just past the far side of everything in the world, and never beyond
    // kLongestRay (planes have endless bounds), which keeps the hit fraction precise.
    btVector3 low, high;
    impl_->broadphase.getBroadphaseAabb(low, high);
    // Takes the farther bound on each axis. From the origin, with bounds (-3, -4, 0) to (3, 4, 0),
    // this is (3, 4, 0): length 5, reach 6.
    const glm::vec3 far = glm::max(glm::abs(ToGlm(low) - origin), glm::abs(ToGlm(high) - origin));
    const float reach = glm::length(far) + 1.0f;
    const float distance = std::min({maxDistance, reach, kLongestRay});
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);

    NearestRay nearest(layerMask, triggers);
    w.rayTest(from, to, nearest);
    if (!nearest.collider)
        return false;
    if (hit) {
        // The fraction is relative to the shortened ray, not to maxDistance: 0.5 on a ray cut to 6
        // is a distance of 3.
        hit->distance = nearest.m_closestHitFraction * distance;
        hit->point = origin + unit * hit->distance;
        hit->normal =
            ToGlm(nearest.normal.length2() > 0 ? nearest.normal.normalized() : nearest.normal);
        hit->collider = nearest.collider;
    }
    return true;
}

size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius,
                                   std::vector<Collider*>& out, uint32_t layerMask,
                                   TriggerQuery triggers) {
    if (!(radius > 0) || !layerMask)
        return 0;
    btDiscreteDynamicsWorld& w = impl_->world;
    SyncTransforms();
    if (aabbsStale_) {
        w.updateAabbs();
        aabbsStale_ = false;
    }
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest uses it only
    // during the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const size_t before = out.size();
    Overlaps overlaps(&probe, layerMask, triggers, out);
    w.contactTest(&probe, overlaps);
    return out.size() - before;
}

}  // namespace sf
