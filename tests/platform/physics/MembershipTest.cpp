// How colliders join, leave and change bodies as the scene changes.
#include <limits>

#include "PhysicsFixture.h"

namespace {
using sftest::PhysicsTest;
using sftest::TouchRecorder;

// Returns null on a miss, so a test can compare a hit or a miss with one expected pointer.
sf::Collider* HitFrom(sf::PhysicsWorld& world, const glm::vec3& from, const glm::vec3& dir) {
    sf::RaycastHit hit;
    return world.Raycast(from, dir, &hit) ? hit.collider : nullptr;
}

TEST_F(PhysicsTest, CollidersJoinTheBodyAboveThemWhicheverComesFirst) {
    sf::Node* parent = engine.CreateNode("Parent");
    sf::Node* child = engine.CreateNode("Child", parent);
    child->SetLocalPosition({2, 0, 0});
    // The collider comes before any body exists, so it starts out static and has to be picked up
    // when the parent gets its Rigidbody. The box further down covers the other order.
    auto* part = child->AddComponent<sf::SphereCollider>();
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    auto* body = parent->AddComponent<sf::Rigidbody>();
    EXPECT_EQ(part->attachedRigidbody(), body);
    EXPECT_EQ(body->colliders().size(), 1u);
    auto* own = parent->AddComponent<sf::BoxCollider>();
    EXPECT_EQ(body->colliders().size(), 2u);
    EXPECT_EQ(own->attachedRigidbody(), body);
    Step(30);
    EXPECT_LT(parent->position().y, -0.5f) << "falls as one";
    // The sphere at x = 2 makes the body lopsided, but free fall puts no turning force on it, so
    // the child stays level with its parent.
    EXPECT_NEAR(child->position().y, parent->position().y, 1e-5f);

    // Without its body the parts stay where they are as static colliders.
    body->SetEnabled(false);
    EXPECT_EQ(part->attachedRigidbody(), nullptr);
    const float y = parent->position().y;
    Step(10);
    // Compared without a wide tolerance, since nothing may move the node once its body is off.
    EXPECT_FLOAT_EQ(parent->position().y, y);
    EXPECT_EQ(HitFrom(world, child->position() + glm::vec3(0, 5, 0), {0, -1, 0}), part);
}

TEST_F(PhysicsTest, ReparentedColliderMovesToItsNewBodyAtOnce) {
    sf::Node* a = engine.CreateNode("A");
    auto* bodyA = a->AddComponent<sf::Rigidbody>();
    bodyA->SetUseGravity(false);
    sf::Node* b = engine.CreateNode("B");
    b->SetPosition({10, 0, 0});
    auto* bodyB = b->AddComponent<sf::Rigidbody>();
    bodyB->SetUseGravity(false);
    sf::Node* shield = engine.CreateNode("Shield", a);
    auto* box = shield->AddComponent<sf::BoxCollider>();
    Step();
    ASSERT_EQ(box->attachedRigidbody(), bodyA);
    // Passing false keeps the local position, here zero, so the world position jumps from (0, 0,
    // 0) to (10, 0, 0). The checks that follow run without a step in between.
    shield->SetParent(b, false);  // now at B's origin
    EXPECT_EQ(box->attachedRigidbody(), bodyB);
    EXPECT_TRUE(bodyA->colliders().empty());
    EXPECT_EQ(HitFrom(world, {10, 5, 0}, {0, -1, 0}), box);
    EXPECT_EQ(HitFrom(world, {0, 5, 0}, {0, -1, 0}), nullptr);
    shield->SetParent(nullptr);  // detached: a static collider left where it was
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    // In 10 steps B travels about 5 × 0.2 = 1 along z. A box still tied to it has a half size of
    // 0.5 and would have left the ray at z = 0.
    bodyB->SetVelocity({0, 0, 5});
    Step(10);
    EXPECT_EQ(HitFrom(world, {10, 5, 0}, {0, -1, 0}), box);
}

TEST_F(PhysicsTest, DestroyingPartsAndBodiesUpdatesTheWorldAtOnce) {
    sf::Node* n = Box("Crate", {0, 0, 0}, {1, 1, 1});
    auto* body = n->AddComponent<sf::Rigidbody>();
    // Kinematic, so the crate needs no ground to hold it.
    body->SetIsKinematic(true);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_EQ(world.colliderCount(), 1u);
    engine.DestroyImmediate(n->GetComponent<sf::BoxCollider>());
    EXPECT_TRUE(body->colliders().empty());
    EXPECT_EQ(HitFrom(world, {0, 5, 0}, {0, -1, 0}), nullptr);
    sf::Node* other = Box("Other", {3, 0, 0}, {1, 1, 1});
    other->AddComponent<sf::Rigidbody>();
    // Only the body goes. The collider must stay in the world as a static one and still answer the
    // ray.
    engine.DestroyImmediate(other->GetComponent<sf::Rigidbody>());
    EXPECT_EQ(HitFrom(world, {3, 5, 0}, {0, -1, 0}), other->GetComponent<sf::BoxCollider>());
    // By now this node has a collider without a body and the crate a body without a collider, so
    // the two zero counts below cover both kinds of leftovers.
    engine.DestroyImmediate(other);
    engine.DestroyImmediate(n);
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.colliderCount(), 0u);
    // Stepping the emptied world would bring out a reference still held to something destroyed.
    Step(3);
}

TEST_F(PhysicsTest, KinematicSwitchKeepsATouchGoing) {
    // The obstacle's own trigger is touching the runner while the obstacle is released.
    sf::Rigidbody* runner = Runner({0, 0, 0});
    // There is no ground here, so gravity is off on both bodies to keep them overlapping.
    runner->SetUseGravity(false);
    // The box spans x from 0 to 1 and y from 0.5 to 1.5, which overlaps the runner's capsule
    // around (0, 1, 0).
    sf::Node* obstacle = Box("Obstacle", {0.5f, 1, 0}, {1, 1, 1}, "Obstacle");
    obstacle->GetComponent<sf::BoxCollider>()->SetIsTrigger(true);
    auto* body = obstacle->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* log = obstacle->AddComponent<TouchRecorder>();
    Step(2);
    ASSERT_EQ(log->names.size(), 1u);
    body->SetIsKinematic(false);
    Step(2);
    // The recorder adds a name for each enter event, so a second name would mean that the switch
    // had ended the touch and begun it again.
    EXPECT_EQ(log->names.size(), 1u);
}

TEST_F(PhysicsTest, ClonedTreeGetsBodiesOfItsOwn) {
    Ground();
    sf::Rigidbody* original = Runner({0, 5, 0});
    sf::Node* copy = engine.Clone(*original->node());
    // Moved before the first step, because the copy starts inside the original and the solver
    // would push the two capsules apart.
    copy->SetPosition({3, 5, 0});
    auto* copyBody = copy->GetComponent<sf::Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_TRUE(copyBody->inWorld());
    EXPECT_TRUE(copyBody->freezeRotationX());
    EXPECT_EQ(copyBody->colliders().size(), 1u);
    Step(150);
    EXPECT_NEAR(copy->position().y, 0.0f, 0.05f);
    // Each keeps its own x through the fall, so neither body is driving the other's node.
    EXPECT_NEAR(copy->position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(original->position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, ScaledNodeScalesItsCollider) {
    sf::Node* n = Box("Big", {0, 0, 0}, {1, 1, 1});
    n->SetLocalScale({4, 1, 1});
    n->GetComponent<sf::BoxCollider>()->SetCenter({0.25f, 0, 0});  // re-placed, now scaled
    sf::RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-10, 0, 0}, {1, 0, 0}, &hit));
    EXPECT_NEAR(hit.point.x, -1.0f, 1e-3f);  // centre 0.25 × 4 = 1, half size 2
}

TEST_F(PhysicsTest, PlaneGroundHoldsBodiesAndAnswersRays) {
    sf::Node* ground = engine.CreateNode("Ground");
    ground->SetPosition({0, 2, 0});
    ground->AddComponent<sf::PlaneCollider>();
    sf::Rigidbody* runner = Runner({0, 8, 0});
    Step(150);
    EXPECT_NEAR(runner->position().y, 2.0f, 0.05f);
    sf::RaycastHit hit;
    // The ray comes down 30 units to the side of the plane's node, and the surface is still at the
    // node's height there.
    ASSERT_TRUE(world.Raycast({30, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, NoWorldMeansAnErrorAndInertComponents) {
    // This engine gets no PhysicsWorld. The fixture's engine has one at the same time, and the
    // components must not attach to it.
    sf::Engine bare(Settings());
    sf::LogCapture log;
    sf::Node* n = bare.CreateNode("Lonely");
    auto* body = n->AddComponent<sf::Rigidbody>();
    n->AddComponent<sf::BoxCollider>();
    // One error for the Rigidbody and one for the BoxCollider.
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 2u);
    body->MovePosition({1, 2, 3});  // falls back to moving the node
    EXPECT_EQ(n->position(), glm::vec3(1, 2, 3));
    bare.RunFrames(3);
}

}  // namespace
