// Bodies asleep cost Bullet nothing: a resting body put to sleep stays put, and whatever would
// have moved it wakes it first.
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsFixture.h"

namespace {
using sftest::PhysicsTest;

// Walks its body along +x through MovePosition every fixed step.
class Walker : public sf::Component {
public:
    SF_COMPONENT(Walker)
    void FixedUpdate() override {
        // With steps of 0.02 s this is 0.07 a step: 2.1 in 30 steps, 4.2 in 60.
        body->MovePosition(body->position() + glm::vec3(3.5f * engine().deltaTime(), 0, 0));
    }
    // Not owned. It is used without a null check, so set it right after AddComponent, before the
    // next fixed step.
    sf::Rigidbody* body = nullptr;
};

// Shares the way to a sleeping runner. Sleep() refuses a body that is in the air or has a move
// pending, so the runner must have landed first.
class Sleepers : public PhysicsTest {
protected:
    /// A runner landed on a plane ground and put to sleep.
    sf::Rigidbody* Sleeper() {
        ground = engine.CreateNode("Ground");
        ground->SetLayer(sf::LayerMask::NameToLayer("Ground"));
        ground->AddComponent<sf::PlaneCollider>();
        sf::Rigidbody* body = Runner({0, 0.3f, 0}, "Sleeper");
        // 0.8 s, enough to drop the 0.3 to the plane and settle.
        Step(40);
        EXPECT_TRUE(body->Sleep());
        // One more step shows that the body stays asleep through a simulation step, not just right
        // after the call.
        Step();
        EXPECT_TRUE(body->isSleeping());
        return body;
    }
    // Set anew by each Sleeper() call, so that a case can take the ground away. Unloading the
    // scenes leaves it dangling until the next call.
    sf::Node* ground = nullptr;
};

TEST_F(Sleepers, ABodyInTheAirOrMovingDoesNotGoToSleep) {
    // No ground exists yet, and x = 10 keeps this runner clear of the sleeper made later at the
    // origin.
    sf::Rigidbody* falling = Runner({10, 5, 0});
    Step();
    EXPECT_FALSE(falling->Sleep()) << "nothing holds it up";
    sf::Rigidbody* sleeper = Sleeper();
    // The move is carried out by a later step. Until then it counts as pending, even though the
    // body is standing still.
    sleeper->MovePosition(sleeper->position() + glm::vec3(1, 0, 0));
    sleeper->WakeUp();
    EXPECT_FALSE(sleeper->Sleep()) << "a move is pending";
    Step(50);
    // The first second lets the move finish, the next must bring no drift.
    const glm::vec3 rest = sleeper->position();
    Step(50);
    EXPECT_LT(glm::distance(sleeper->position(), rest), 1e-4f);
}

TEST_F(Sleepers, WakeForWhateverWouldMoveThem) {
    struct Case {
        const char* what;
        std::function<void(sf::Rigidbody&)> act;
        std::function<bool(const glm::vec3& before, const glm::vec3& after)> moved;
    };
    // Makes a check that x grew by more than dx. The limits lie below the full distance, such as
    // 0.4 for a move of 0.5, to leave room for contact and friction.
    auto along = [](float dx) {
        return [dx](const glm::vec3& a, const glm::vec3& b) { return b.x - a.x > dx; };
    };
    const std::vector<Case> cases = {
        {"a move", [](sf::Rigidbody& b) { b.MovePosition(b.position() + glm::vec3(0.5f, 0, 0)); },
         along(0.4f)},
        {"its node moved by code",
         [](sf::Rigidbody& b) { b.node()->SetPosition(b.position() + glm::vec3(2, 0, 0)); },
         along(1.9f)},
        {"a velocity",
         [](sf::Rigidbody& b) {
             // Without friction this would carry it 1.2 in the 0.6 s that follow, so 0.1 leaves
             // plenty for braking.
             b.SetVelocity({2, 0, 0});
         },
         along(0.1f)},
        {"an impulse",
         [](sf::Rigidbody& b) {
             b.AddImpulse({3, 0, 0});
         },
         along(0.1f)},
        {"a turn",
         [](sf::Rigidbody& b) {
             b.MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
         },
         [](const glm::vec3&, const glm::vec3&) { return true; }},
        {"a runner walking into it",
         [this](sf::Rigidbody&) {
             // Starts 1.2 to the left and walks up to 2.1, so it reaches the sleeper with enough
             // way left to shove it.
             sf::Rigidbody* pusher = Runner({-1.2f, 0, 0}, "Pusher");
             pusher->node()->AddComponent<Walker>()->body = pusher;
         },
         along(0.3f)},
        {"a kinematic block sweeping through it",
         [this](sf::Rigidbody&) {
             // The block's right face starts at x = -1 and would end at 1.1, beyond where the
             // sleeper stands.
             sf::Node* block = Box("Block", {-1.5f, 1, 0}, {1, 2, 1});
             auto* body = block->AddComponent<sf::Rigidbody>();
             body->SetIsKinematic(true);
             block->AddComponent<Walker>()->body = body;
         },
         along(0.3f)},
        {"the ground leaving the world", [this](sf::Rigidbody&) { ground->SetActive(false); },
         [](const glm::vec3& a, const glm::vec3& b) { return b.y < a.y - 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one engine. Without this, the ground, pushers and blocks of earlier
        // cases would still be around for the next one.
        while (!engine.scenes().empty())
            engine.UnloadSceneImmediate(*engine.scenes().back());
        sf::Rigidbody* sleeper = Sleeper();
        const glm::vec3 before = sleeper->position();
        const glm::quat turned = sleeper->rotation();
        c.act(*sleeper);
        Step(30);
        EXPECT_TRUE(c.moved(before, sleeper->position()) || sleeper->rotation() != turned)
            << "still at " << sleeper->position().x << ", " << sleeper->position().y;
    }
}

TEST_F(Sleepers, TriggersStillTouchBodiesAsleep) {
    sf::Rigidbody* sleeper = Sleeper();
    sf::Node* sweep = engine.CreateNode("Sweep");
    // At the middle of the capsule's height. In 60 steps it goes from x = -3 to 1.2, right across
    // the sleeper at 0.
    sweep->SetPosition({-3, 1, 0});
    sweep->AddComponent<sf::SphereCollider>()->SetIsTrigger(true);
    auto* body = sweep->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    sweep->AddComponent<Walker>()->body = body;
    auto* touches = sweep->AddComponent<sftest::TouchRecorder>();
    Step(60);
    // The whole list is compared, so a second enter for the same body or a touch of the ground
    // would fail too.
    EXPECT_EQ(touches->names, std::vector<std::string>{"Sleeper"});
    EXPECT_TRUE(sleeper->isSleeping()) << "a trigger pushes nothing";
}

TEST_F(Sleepers, AStillKinematicBodyFallsAsleepAndWakesWhenMoved) {
    sf::Node* block = Box("Block", {0, 1, 0}, {1, 2, 1});
    auto* body = block->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    // 150 steps are 3 s, well past that limit.
    Step(150);  // Bullet's two seconds without moving
    EXPECT_TRUE(body->isSleeping());
    body->MovePosition({1, 1, 0});
    Step();
    EXPECT_FALSE(body->isSleeping());
    EXPECT_EQ(block->position(), glm::vec3(1, 1, 0));
    // Set on the node and not through MovePosition, so the sleeping or waking body has to take
    // over the node's new place.
    block->SetPosition({4, 1, 0});  // a jump by code
    Step();
    EXPECT_EQ(block->position(), glm::vec3(4, 1, 0));
    std::vector<sf::Collider*> found;
    // The query is centred on the new place, 3 away from the old one, so a body still filed under
    // its old position would not be found.
    EXPECT_EQ(world.OverlapSphere({4, 1, 0}, 0.2f, found), 1u) << "the broadphase knows it there";
}

}  // namespace
