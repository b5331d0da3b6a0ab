#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BulletAllocator.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/WorldImpl.h"

namespace sf {
using detail::ToBt;

namespace detail {
namespace {
struct PairSide {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool simulated = false;
};

PairSide Describe(const btCollisionObject* o) {
    if (const Rigidbody* b = BodyOf(o))
        return {b, false, !b->isKinematic()};
    if (const Collider* c = ColliderOf(o))
        return {c->attachedRigidbody(), c->isTrigger(), false};
    return {};
}
}  // namespace

Collider* PartOf(const btCollisionObject* o, int childIndex) {
    if (Collider* c = ColliderOf(o))
        return c;
    if (const Rigidbody* b = BodyOf(o)) {
        const std::vector<Collider*>& parts = b->colliders();
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size())
            return parts[childIndex];
        if (parts.size() == 1)
            return parts.front();
    }
    return nullptr;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const PairSide sa = Describe(static_cast<const btCollisionObject*>(a->m_clientObject));
    const PairSide sb = Describe(static_cast<const btCollisionObject*>(b->m_clientObject));
    if (!sa.body && !sb.body)
        return false;
    if (sa.body == sb.body)
        return false;
    return sa.trigger || sb.trigger || sa.simulated || sb.simulated;
}
}  // namespace detail

// ---- Life -------------------------------------------------------------------------------------

// The allocator goes in before Bullet allocates anything.
PhysicsWorld::PhysicsWorld() : impl_((detail::InstallBulletAllocator(), std::make_unique<Impl>())) {
    layers_ = LayerMask::Table();
    Init();
}

PhysicsWorld::PhysicsWorld(const std::filesystem::path& dataFolder)
    : impl_((detail::InstallBulletAllocator(), std::make_unique<Impl>())) {
    LayerMask::LoadTable(dataFolder);
    layers_ = LayerMask::Table();
    Init();
}

void PhysicsWorld::Init() {
    impl_->world.setGravity(ToBt(gravity_));
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    // Static objects never move by themselves; the ones we move get their bounds updated then.
    impl_->world.setForceUpdateAllAabbs(false);
    // The broadphase sizes its ray stack on the first ray; give it that room now.
    auto& rayStacks = impl_->broadphase.m_rayTestStacks;
    if (const int thread = static_cast<int>(btGetCurrentThreadIndex()); thread < rayStacks.size())
        rayStacks[thread].reserve(btDbvt::DOUBLE_STACKSIZE);
    // The pair search between the trees doubles its stack as the trees deepen; a crowd of
    // runners over the course's blocks takes it past the first size.
    for (btDbvt& tree : impl_->broadphase.m_sets)
        tree.m_stkStack.reserve(8 * btDbvt::DOUBLE_STACKSIZE);
    slots_.push_back(nullptr);  // slot 0 means "not in the world"
}

PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left by now (the engine destroys scenes before systems).
    for (size_t i = 1; i < slots_.size(); ++i)
        if (slots_[i])
            RemoveCollider(*slots_[i]);
    while (!bodies_.empty())
        RemoveBody(*bodies_.back());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (Rigidbody* b : bodies_) {
        b->ApplySettings();
        b->WakeUp();
    }
}

int PhysicsWorld::LayerIndex(int nodeLayer) const {
    return nodeLayer >= 0 && nodeLayer < LayerTable::kMaxLayers ? nodeLayer : 0;
}

int PhysicsWorld::LayerOf(const Collider& collider) const {
    return LayerIndex(collider.node()->layer());
}

bool PhysicsWorld::IsTouching(const Collider& a, const Collider& b) const {
    return a.inWorld() && b.inWorld() && contacts_.IsTouching(a.slot_, b.slot_);
}

// ---- Membership -------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider) const {
    if (!collider.canJoinBody())
        return nullptr;
    for (const Node* n = collider.node(); n; n = n->parent()) {
        Rigidbody* b = n->GetComponent<Rigidbody>();
        if (b && b->inWorld() && b->world_ == this)
            return b;
    }
    return nullptr;
}

void PhysicsWorld::Know(Rigidbody& body) {
    if (body.known_.world)
        return;
    body.known_.world = this;
    ++knownBodies_;
}

void PhysicsWorld::Know(Collider& collider) {
    if (collider.known_.world)
        return;
    collider.known_.world = this;
    ++knownColliders_;
}

void PhysicsWorld::Forget(const Rigidbody&) {
    --knownBodies_;
}

void PhysicsWorld::Forget(const Collider&) {
    --knownColliders_;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.inWorld())
        return;
    Know(body);
    body.Create(*this);
    impl_->world.addRigidBody(body.body_, body.filterGroup(), body.filterMask());
    body.ApplySettings();
    bodies_.push_back(&body);
    MakeRoom();
    // Colliders already in the world below this node now belong to it.
    const Node* bodyNode = body.node();
    for (size_t i = 1; i < slots_.size(); ++i) {
        Collider* c = slots_[i];
        if (!c || (c->node() != bodyNode && !c->node()->IsChildOf(bodyNode)))
            continue;
        if (FindBodyFor(*c) == c->body_)
            continue;
        UnplaceCollider(*c);
        PlaceCollider(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (!body.inWorld())
        return;
    WakeTouching(*body.body_);
    impl_->world.removeRigidBody(body.body_);
    std::erase(bodies_, &body);
    // Its colliders fall back to the next body up, or become static: first all of them leave
    // the body, then, with the body gone, each is placed again.
    for (size_t i = 1; i < slots_.size(); ++i) {
        Collider* c = slots_[i];
        if (!c || c->body_ != &body)
            continue;
        if (c->object_)
            RemoveOwnObject(*c);
        c->childIndex_ = -1;
        c->body_ = nullptr;
        c->placed_ = false;
    }
    body.Leave();
    for (size_t i = 1; i < slots_.size(); ++i)
        if (Collider* c = slots_[i]; c && !c->placed_)
            PlaceCollider(*c);
}

void PhysicsWorld::MakeRoom() {
    // Twice what there is, so what joins in play (shots, hit volumes, pooled effects) and the
    // pairs they touch find room too. Bullet's own working arrays grow to the most objects,
    // bodies and contacts seen at once; a new high in the middle of a match would allocate.
    const size_t objectsBefore = colliderRoom_ + bodyRoom_;
    const size_t colliders = std::max(slots_.size(), knownColliders_ + 1);  // slot 0 is unused
    const size_t bodies = std::max(bodies_.size(), knownBodies_);
    if (colliders > colliderRoom_) {
        colliderRoom_ = std::max<size_t>(2 * colliders, 64);
        slots_.reserve(colliderRoom_);
        freeSlots_.reserve(colliderRoom_);
        standalone_.reserve(colliderRoom_);
        contacts_.Reserve(2 * colliderRoom_);
    }
    if (bodies > bodyRoom_) {
        bodyRoom_ = std::max<size_t>(2 * bodies, 32);
        bodies_.reserve(bodyRoom_);
        impl_->solver.Reserve(static_cast<int>(bodyRoom_),
                              static_cast<int>(bodyRoom_ * kSolverContactsPerBody));
        impl_->world.getNonStaticRigidBodies().reserve(static_cast<int>(bodyRoom_));
    }
    const size_t objects = colliderRoom_ + bodyRoom_;
    if (objects == objectsBefore)
        return;
    // Per object in the world: an entry in its list and in the island finder's table.
    impl_->world.getCollisionObjectArray().reserve(static_cast<int>(objects));
    impl_->world.getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(objects));
    KeepBulletBlocks();
}

void PhysicsWorld::KeepBulletBlocks() {
    // Per object that may join: a broadphase proxy, and a leaf with its parent in the tree.
    const size_t objects = colliderRoom_ + bodyRoom_;
    detail::KeepFreeBulletBlocks(sizeof(btDbvtProxy), 16, objects);
    detail::KeepFreeBulletBlocks(sizeof(btDbvtNode), 16, 2 * objects);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.inWorld())
        return;
    const bool first = !collider.known_.world;
    Know(collider);
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[slot] = &collider;
        if (first)
            MakeRoom();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back(&collider);
        MakeRoom();
    }
    collider.slot_ = slot;
    collider.world_ = this;
    ++colliderCount_;
    PlaceCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (!collider.inWorld())
        return;
    UnplaceCollider(collider);
    contacts_.Forget(collider.slot_);
    slots_[collider.slot_] = nullptr;
    freeSlots_.push_back(collider.slot_);
    collider.slot_ = 0;
    collider.world_ = nullptr;
    --colliderCount_;
}

void PhysicsWorld::ColliderReparented(Collider& c) {
    if (FindBodyFor(c) == c.body_)
        return;
    UnplaceCollider(c);
    PlaceCollider(c);
}

void PhysicsWorld::PlaceCollider(Collider& c) {
    Rigidbody* body = FindBodyFor(c);
    c.layer_ = LayerOf(c);
    c.EnsureShape();
    c.placed_ = true;
    if (body && !c.isTrigger()) {
        c.body_ = body;
        body->colliders_.push_back(&c);
        body->RebuildShape();
        return;
    }
    // An object of its own: static, or a trigger following its node.
    c.body_ = c.isTrigger() ? body : nullptr;
    c.childIndex_ = -1;
    if (c.ownedObject_) {
        // Renewed in place: the state of a new object without asking the allocator again.
        c.ownedObject_->~btCollisionObject();
        new (c.ownedObject_.get()) btCollisionObject();
    } else {
        c.ownedObject_ = std::make_unique<btCollisionObject>();
    }
    c.object_ = c.ownedObject_.get();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(detail::kColliderObject);
    o.setFriction(c.friction());
    o.setRestitution(c.bounciness());
    if (c.isTrigger()) {
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Never moves by itself: Bullet leaves its bounds alone, and its contacts with bodies
        // asleep (we tell the broadphase ourselves when its node is moved).
        o.forceActivationState(ISLAND_SLEEPING);
    }
    c.syncedPosition_ = glm::vec3(std::numeric_limits<float>::quiet_NaN());  // force the pose
    c.SyncStandalone();
    impl_->world.addCollisionObject(&o, static_cast<int>(LayerMask::Bit(c.layer_)),
                                    static_cast<int>(CollisionMaskOf(c.layer_)));
    standalone_.push_back(&c);
}

void PhysicsWorld::RemoveOwnObject(Collider& c) {
    WakeTouching(*c.object_);
    impl_->world.removeCollisionObject(c.object_);
    c.object_ = nullptr;
    std::erase(standalone_, &c);
}

void PhysicsWorld::UnplaceCollider(Collider& c) {
    if (c.object_) {
        RemoveOwnObject(c);
    } else if (c.body_ && c.childIndex_ >= 0) {
        Rigidbody& body = *c.body_;
        std::erase(body.colliders_, &c);
        c.childIndex_ = -1;
        body.RebuildShape();
    }
    c.body_ = nullptr;
    c.childIndex_ = -1;
    c.placed_ = false;
}

// ---- Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms(bool bounds) {
    if (Collider::PreparePending())  // their shapes may have taken blocks kept for objects
        KeepBulletBlocks();
    btDiscreteDynamicsWorld& w = impl_->world;
    // Colliders whose node moved to another layer (nodes say nothing when it happens).
    for (size_t i = 1; i < slots_.size(); ++i) {
        Collider* c = slots_[i];
        if (c && LayerOf(*c) != c->layer_) {
            UnplaceCollider(*c);
            PlaceCollider(*c);
        }
    }
    for (Rigidbody* b : bodies_)
        b->SyncFromNode(bounds);
    for (Collider* c : standalone_)
        if (c->SyncStandalone()) {
            w.updateSingleAabb(c->object_);
            if (!c->isTrigger())
                WakeTouching(*c->object_);  // what rested on it or against it
        }
}

void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms(/*bounds=*/false);
    for (Rigidbody* b : bodies_)
        b->PreStep(dt);
    impl_->world.stepSimulation(dt, /*maxSubSteps=*/0);  // exactly one step of length dt
    ++stepCount_;
    aabbsStale_ = true;
    for (Rigidbody* b : bodies_)
        b->PostStep();
    GatherTouches();
    DeliverEnters();
}

bool PhysicsWorld::IsStandingOnSomething(const Rigidbody& body) const {
    const btCollisionObject* self = body.body_;
    btCollisionDispatcher& d = impl_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const bool first = m->getBody0() == self;
        if (!first && m->getBody1() != self)
            continue;
        const btCollisionObject* other = first ? m->getBody1() : m->getBody0();
        if (other->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            continue;  // a trigger holds nothing up
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > m->getContactProcessingThreshold())
                continue;
            // The normal lies on body 1 and points at body 0.
            const float up = first ? p.m_normalWorldOnB.y() : -p.m_normalWorldOnB.y();
            if (up > 0.7f)
                return true;
        }
    }
    return false;
}

void PhysicsWorld::WakeTouching(const btCollisionObject& leaving) {
    btCollisionDispatcher& d = impl_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0)
            continue;
        const btCollisionObject* other = m->getBody0() == &leaving   ? m->getBody1()
                                         : m->getBody1() == &leaving ? m->getBody0()
                                                                     : nullptr;
        if (other && !other->isStaticObject() && !other->isActive())
            other->activate(true);
    }
}

void PhysicsWorld::SetMeasureBulletTime(bool on) {
    btDiscreteDynamicsWorld& w = impl_->world;
    w.setInternalTickCallback(on ? Impl::BeforeStep : nullptr, impl_.get(), /*isPreTick=*/true);
    w.setInternalTickCallback(on ? Impl::AfterStep : nullptr, impl_.get(), /*isPreTick=*/false);
}

double PhysicsWorld::bulletSeconds() const {
    return impl_->bulletSeconds;
}

void PhysicsWorld::GatherTouches() {
    contacts_.Begin();
    btCollisionDispatcher& d = impl_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;  // solid contacts raise nothing
        // The broadphase drops pairs that moved apart only a few per step, and until then the
        // manifold keeps its last points: a body teleported away would still "touch".
        const btBroadphaseProxy* pa = a->getBroadphaseHandle();
        const btBroadphaseProxy* pb = b->getBroadphaseHandle();
        if (pa && pb &&
            !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
            continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > 0)
                continue;
            const Collider* ca = detail::PartOf(a, p.m_index0);
            const Collider* cb = detail::PartOf(b, p.m_index1);
            if (ca && cb)
                contacts_.Add(ca->slot_, cb->slot_);
        }
    }
    contacts_.End();
}

namespace {
// Calls OnTriggerEnter(other) on the node's active, enabled components, stopping as soon as
// either collider has left the world (a callback may switch it off or destroy it).
void SendToNode(const Ref<Node>& node, const Ref<Collider>& self, const Ref<Collider>& other) {
    for (size_t i = 0;; ++i) {
        Node* n = node.get();
        Collider* s = self.get();
        Collider* o = other.get();
        if (!n || !s || !o || !s->inWorld() || !o->inWorld())
            return;
        if (i >= n->components().size())
            return;
        Component* c = n->components()[i].get();
        if (c->isActiveAndEnabled())
            c->OnTriggerEnter(*o);
    }
}

void Send(const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.get();
    if (!s || !s->inWorld())
        return;
    const Ref<Node> own(s->node());
    Rigidbody* body = s->attachedRigidbody();
    const Ref<Node> bodyNode(body && body->node() != s->node() ? body->node() : nullptr);
    SendToNode(own, self, other);
    if (bodyNode)
        SendToNode(bodyNode, self, other);
}
}  // namespace

void PhysicsWorld::DeliverEnters() {
    deliveries_.clear();
    for (TriggerContacts::Key k : contacts_.entered()) {
        Collider* a = slots_[TriggerContacts::First(k)];
        Collider* b = slots_[TriggerContacts::Second(k)];
        if (a && b)
            deliveries_.emplace_back(Ref<Collider>(a), Ref<Collider>(b));
    }
    for (size_t i = 0; i < deliveries_.size(); ++i) {
        const auto [a, b] = deliveries_[i];
        Send(a, b);
        Send(b, a);
    }
    deliveries_.clear();
}

}  // namespace sf
