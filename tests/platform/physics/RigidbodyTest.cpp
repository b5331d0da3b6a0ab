/*
 * Drives bodies through fixed steps of 0.02 s and compares the result with values worked out by
 * hand. The tests cover impulses, drag, rotation locks, kinematic switching, moves through
 * MovePosition and root motion, and nodes placed directly by code. Mover stands in for a game
 * script that walks its body a little each fixed step. One test repeats a whole simulation, also
 * on other threads, and expects equal positions.
 */
#include <cmath>
#include <thread>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace {
using sftest::PhysicsTest;

// Moves its body by `velocity` each fixed step through MovePosition (from the frame after it
// was added, once it has started).
class Mover : public sf::Component {
public:
    SF_COMPONENT(Mover)
    void FixedUpdate() override {
        auto* body = node()->GetComponent<sf::Rigidbody>();
        // The target is taken from where the body is now, so distance lost against a wall is not
        // saved up for later steps.
        body->MovePosition(body->position() + velocity * engine().deltaTime());
    }
    glm::vec3 velocity{0.0f};
};

TEST_F(PhysicsTest, DroppedRunnerLandsAndRestsUprightOnlyWithRotationLocks) {
    Ground();
    for (bool locked : {true, false}) {
        // The first runner stays in the scene, so the second is dropped 10 units to the side.
        sf::Rigidbody* runner = Runner({locked ? 0.0f : 10.0f, 10.5f, 0});
        runner->SetFreezeRotation(locked, false, locked);
        Step(10);
        // A shove off the centre while falling: tips a free capsule over, not a locked one.
        runner->AddImpulseAtPosition({2, 0, 0}, runner->position() + glm::vec3(0, 2, 0));
        Step(150);
        sf::Node* n = runner->node();
        // This is the cosine of the lean: 1 is upright, and a value below 0.5 means more than 60
        // degrees.
        const float tilt = glm::dot(n->up(), glm::vec3(0, 1, 0));
        if (locked) {
            EXPECT_NEAR(n->position().y, 0.0f, 0.05f);
            EXPECT_GT(tilt, 0.9999f);
            EXPECT_LT(glm::length(runner->velocity()), 0.05f);
            EXPECT_TRUE(runner->isSleeping() || glm::length(runner->velocity()) < 0.01f);
        } else {
            EXPECT_LT(tilt, 0.5f) << "without locks the shove tips the capsule";
        }
    }
}

TEST_F(PhysicsTest, ImpulseOffTheCentreSpinsABoxAndThroughTheCentreDoesNot) {
    for (bool offCentre : {true, false}) {
        sf::Node* n =
            Box(offCentre ? "spun" : "pushed", {offCentre ? 0.0f : 5.0f, 3, 0}, {1, 1, 1});
        auto* body = n->AddComponent<sf::Rigidbody>();
        body->SetUseGravity(false);
        // Without this the spin would fade and blur the comparison.
        body->SetAngularDrag(0);
        // The offset of 0.5 puts the push on the box's +x face. Without it the push goes through
        // the centre.
        const glm::vec3 at = n->position() + glm::vec3(offCentre ? 0.5f : 0.0f, 0, 0);
        body->AddImpulseAtPosition({0, 0, 1}, at);
        // Holds before any step and in both cases, since the change in straight-line speed does
        // not depend on where the impulse is applied.
        EXPECT_NEAR(body->velocity().z, 1.0f, 1e-5f);
        Step(20);
        const float turned = glm::degrees(glm::angle(n->rotation()));
        if (offCentre) {
            // r × J = (0.5, 0, 0) × (0, 0, 1) turns it about -y.
            EXPECT_LT(body->angularVelocity().y, -0.5f);
            EXPECT_GT(turned, 10.0f);
        } else {
            EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-6f);
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
        }
        // Speed 1 for 20 steps of 0.02 s gives 0.4, spinning or not.
        EXPECT_NEAR(n->position().z, 20 * 0.02f, 1e-3f);
    }
}

TEST_F(PhysicsTest, KinematicBodyHoldsUntilSwitchedOffThenFalls) {
    Ground();
    sf::Node* n = Box("crate", {0, 5, 0}, {1, 1, 1});
    auto* body = n->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    body->AddImpulse({0, -50, 0});  // kinematic bodies ignore forces
    Step(50);
    // One second has passed, and neither gravity nor the impulse has moved it.
    EXPECT_FLOAT_EQ(n->position().y, 5.0f);
    body->SetIsKinematic(false);
    Step(100);
    EXPECT_NEAR(n->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, MovePositionWalksTheFullDistanceAndStopsAtAWall) {
    Ground();
    Box("Wall", {3, 1, 0}, {1, 2, 10});  // face at x = 2.5
    sf::Rigidbody* runner = Runner({0, 0, 0});
    Step(5);  // settle on the ground
    auto* mover = runner->node()->AddComponent<Mover>();
    mover->velocity = {3.5f, 0, 0};
    // The new Mover needs this step to start. It is kept apart so that the next 10 steps are all
    // walking steps: 10 × 0.07 = 0.7.
    Step();
    ASSERT_TRUE(mover->started());
    Step(10);
    EXPECT_NEAR(runner->position().x, 10 * 3.5f * 0.02f, 1e-3f) << "friction eats no distance";
    // Unblocked, 60 more steps would add 4.2 and carry the runner far past the wall.
    Step(60);
    EXPECT_NEAR(runner->position().x, 2.0f, 0.03f) << "capsule radius 0.5 against the face";
    mover->velocity = glm::vec3(0.0f);
    const float stopped = runner->position().x;
    Step(20);
    EXPECT_NEAR(runner->position().x, stopped, 1e-3f) << "a blocked move leaves no rebound";
    EXPECT_NEAR(runner->position().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, RootMotionMovesTheBodyLikeMovePosition) {
    Ground();
    Box("Wall", {0, 1, 2}, {10, 2, 1});  // face at z = 1.5
    sf::Rigidbody* runner = Runner({0, 0, 0});
    sf::RootMotionReceiver* receiver = runner->node()->GetComponent<sf::RootMotionReceiver>();
    // Looking up the interface finds the Rigidbody itself, so root motion goes straight to the
    // body.
    ASSERT_EQ(receiver, runner);
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    receiver->ApplyRootMotion({0, 0, 0.2f}, quarter);
    Step();
    EXPECT_NEAR(runner->position().z, 0.2f, 1e-3f);
    // A quarter turn about y takes the forward direction from +z to +x.
    EXPECT_NEAR(glm::dot(runner->node()->forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) {
        // The runner faces +x by now but still advances along z, so the displacement is in world
        // space. The loop asks for 60 × 0.05 = 3 units, and the wall stops the capsule at 1.5 -
        // 0.5 = 1.
        receiver->ApplyRootMotion({0, 0, 0.05f}, glm::quat(1, 0, 0, 0));
        Step();
    }
    EXPECT_NEAR(runner->position().z, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, KinematicMovePushesADynamicBody) {
    Ground();
    sf::Node* crate = Box("crate", {2, 0.5f, 0}, {1, 1, 1});
    crate->AddComponent<sf::Rigidbody>();
    sf::Node* pusher = Box("pusher", {0, 0.5f, 0}, {1, 1, 1});
    auto* body = pusher->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    auto* mover = pusher->AddComponent<Mover>();
    mover->velocity = {2, 0, 0};
    // One step starts the Mover and 100 steps move it by 2 × 0.02, which makes 4.
    Step(101);
    EXPECT_NEAR(pusher->position().x, 4.0f, 1e-3f);
    // The pusher's front face ends at 4.5, so a crate that just touches it has its centre at 5.
    // The limit of 4.9 allows for a little overlap.
    EXPECT_GT(crate->position().x, 4.9f) << "pushed ahead of the kinematic box";
}

TEST_F(PhysicsTest, NodeMovedByCodeTeleportsItsBody) {
    Ground();
    sf::Rigidbody* runner = Runner({0, 0, 0});
    Step(20);
    runner->node()->SetPosition({7, 3, 1});
    runner->SetVelocity({0, 0, 0});
    Step();
    EXPECT_NEAR(runner->position().x, 7.0f, 1e-4f);
    EXPECT_LT(runner->position().y, 3.0f) << "falls from where it was put";
    sf::RaycastHit hit;
    // The ray must find the runner at its new place, so the collider has followed the node.
    ASSERT_TRUE(world.Raycast({7, 10, 1}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.rigidbody(), runner);
}

TEST_F(PhysicsTest, DragDividesVelocityEachStep) {
    sf::Node* n = Box("puck", {0, 0, 0}, {1, 1, 1});
    auto* body = n->AddComponent<sf::Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(2);
    body->SetVelocity({10, 0, 0});
    Step(5);
    // Each step divides the speed by 1 + 2 × 0.02 = 1.04, so five steps take 10 down to about
    // 8.22.
    EXPECT_NEAR(body->velocity().x, 10.0f / std::pow(1.0f + 2 * 0.02f, 5.0f), 1e-3f);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameWorld) {
    // Captures nothing and builds an engine of its own on each call, so the runs do not share the
    // fixture's world.
    auto run = [](std::vector<glm::vec3>& out) {
        sf::Engine engine(Settings());
        engine.AddSystem<sf::PhysicsWorld>(std::filesystem::path(STILLFIRE_DATA_DIR));
        engine.CreateNode("Ground")->AddComponent<sf::BoxCollider>()->SetSize({50, 1, 50});
        std::vector<sf::Node*> boxes;
        for (int i = 0; i < 12; ++i) {
            sf::Node* n = engine.CreateNode("b");
            // The small shifts and turns make the boxes knock into each other and tumble, so a
            // difference in the order of contacts would show in the final positions.
            n->SetPosition({0.3f * (i % 3), 2.0f + 1.1f * i, 0.2f * (i % 2)});
            n->SetEulerAngles({10.0f * i, 7.0f * i, 0});
            n->AddComponent<sf::BoxCollider>();
            n->AddComponent<sf::Rigidbody>();
            boxes.push_back(n);
        }
        for (int i = 0; i < 200; ++i)
            engine.Step(0.02f);
        for (sf::Node* n : boxes)
            out.push_back(n->position());
    };
    std::vector<glm::vec3> first, second, third;
    run(first);
    // Worlds on other threads (the simulation run) come out the same.
    std::thread a([&] { run(second); });
    std::thread b([&] { run(third); });
    // Both threads must finish before their results are read.
    a.join();
    b.join();
    // Exact equality, with no tolerance.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, third);
}

TEST_F(PhysicsTest, CentreOfMassIsTheColliderCentre) {
    sf::Rigidbody* runner = Runner({0, 5, 0});
    // Releases the locks set by Runner(), which would otherwise hide a spin.
    runner->SetFreezeRotation(false);
    runner->SetUseGravity(false);
    // The node is at the feet and the capsule's centre is 1 above it. With the centre of mass
    // there, the push causes no spin, while a centre of mass at the node would make the runner
    // tumble.
    runner->AddImpulseAtPosition({0, 0, 3}, runner->position() + glm::vec3(0, 1, 0));
    Step(10);
    EXPECT_NEAR(glm::length(runner->angularVelocity()), 0.0f, 1e-5f);
    EXPECT_GT(glm::dot(runner->node()->up(), glm::vec3(0, 1, 0)), 0.99999f);
    EXPECT_NEAR(runner->position().y, 5.0f, 1e-4f) << "the node keeps its place on the body";
    EXPECT_GT(runner->position().z, 0.1f);
}

}  // namespace
