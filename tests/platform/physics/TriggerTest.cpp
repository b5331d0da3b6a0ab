#include "PhysicsFixture.h"

namespace {
using sftest::PhysicsTest;
using sftest::TouchRecorder;

// A trigger volume at the origin and a floating body that tests move in and out of it.
class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, "Trigger");
        gate->GetComponent<sf::BoxCollider>()->SetIsTrigger(true);
        gateLog = gate->AddComponent<TouchRecorder>();
        ball = engine.CreateNode("Ball");
        ball->SetTag("Actor");
        ball->SetPosition(kOutside);
        ball->AddComponent<sf::SphereCollider>();
        ball->AddComponent<sf::Rigidbody>()->SetUseGravity(false);
        ballLog = ball->AddComponent<TouchRecorder>();
    }

    void MoveBall(const glm::vec3& p, int steps = 3) {
        ball->SetPosition(p);
        Step(steps);
    }

    static constexpr glm::vec3 kOutside{5, 0, 0};
    static constexpr glm::vec3 kInside{0.5f, 0, 0};
    sf::Node* gate = nullptr;
    sf::Node* ball = nullptr;
    TouchRecorder* gateLog = nullptr;
    TouchRecorder* ballLog = nullptr;
};

TEST_F(TriggerTest, EnterOncePerContactOnBothSidesAndAgainAfterItEnded) {
    Step(3);
    EXPECT_TRUE(gateLog->names.empty());
    MoveBall(kInside, 10);
    ASSERT_EQ(gateLog->names, std::vector<std::string>{"Ball"});
    EXPECT_EQ(gateLog->tags, std::vector<std::string>{"Actor"});
    EXPECT_EQ(ballLog->names, std::vector<std::string>{"Gate"});
    MoveBall({-0.5f, 0.3f, 0});  // still inside: the same contact
    EXPECT_EQ(gateLog->names.size(), 1u);
    MoveBall(kOutside);
    EXPECT_EQ(world.touchingPairCount(), 0u);
    MoveBall(kInside);
    EXPECT_EQ(gateLog->names.size(), 2u);
    EXPECT_EQ(ballLog->names.size(), 2u);
}

TEST_F(TriggerTest, ATeleportFarAwayEndsTheContactAtTheNextStep) {
    MoveBall(kInside, 150);  // long enough for the body to fall asleep
    ball->SetPosition({14, 0, 0});
    Step(1);
    EXPECT_EQ(world.touchingPairCount(), 0u);
    MoveBall(kInside, 1);
    EXPECT_EQ(gateLog->names.size(), 2u);
}

TEST_F(TriggerTest, ABodyMovedThroughByPhysicsIsReportedOnce) {
    auto* body = ball->GetComponent<sf::Rigidbody>();
    body->SetVelocity({-5, 0, 0});  // 0.1 per step: many steps inside the gate
    Step(200);
    EXPECT_LT(ball->position().x, -5.0f);
    EXPECT_EQ(gateLog->names.size(), 1u);
    EXPECT_EQ(ballLog->names.size(), 1u);
}

TEST_F(TriggerTest, SwitchedOffOrDeactivatedTriggerReportsNothingUntilBackOn) {
    auto* trigger = gate->GetComponent<sf::BoxCollider>();
    trigger->SetEnabled(false);
    MoveBall(kInside);
    EXPECT_TRUE(gateLog->names.empty());
    trigger->SetEnabled(true);  // switched on while overlapping: a new contact
    Step();
    EXPECT_EQ(gateLog->names.size(), 1u);
    gate->SetActive(false);
    Step(3);
    gate->SetActive(true);
    Step();
    EXPECT_EQ(gateLog->names.size(), 2u) << "the contact ended with the node and began again";
}

TEST_F(TriggerTest, BodyPartOnAChildNodeIsTheOtherColliderAndItsBodyNodeHearsToo) {
    // A runner whose capsule sits on a child node; the body's node hears its parts' touches.
    sf::Node* model = engine.CreateNode("Model");
    model->SetPosition({0, 10, 0});
    model->AddComponent<sf::Rigidbody>()->SetUseGravity(false);
    auto* modelLog = model->AddComponent<TouchRecorder>();
    sf::Node* head = engine.CreateNode("Head", model);
    head->SetLocalPosition({0, 3, 0});
    head->AddComponent<sf::SphereCollider>();
    head->SetTag("Untagged");
    sf::Node* torso = engine.CreateNode("Torso", model);
    torso->SetTag("Actor");
    torso->AddComponent<sf::CapsuleCollider>();
    auto* torsoLog = torso->AddComponent<TouchRecorder>();
    Step();
    ASSERT_EQ(model->GetComponent<sf::Rigidbody>()->colliders().size(), 2u);
    model->SetPosition({0, 0.5f, 0});  // torso inside the gate, head above it
    Step(2);
    EXPECT_EQ(gateLog->names, std::vector<std::string>{"Torso"});
    EXPECT_EQ(torsoLog->names, std::vector<std::string>{"Gate"});
    EXPECT_EQ(modelLog->names, std::vector<std::string>{"Gate"});
}

TEST_F(TriggerTest, TriggerOnABodyFollowsItAndNeverTouchesItsOwnBody) {
    // An attack volume under a runner: it moves with the body and ignores the body's capsule.
    sf::Rigidbody* runner = Runner({10, 20, 0});
    runner->SetUseGravity(false);
    sf::Node* volume = engine.CreateNode("Attacker", runner->node());
    volume->SetTag("Attack");
    volume->SetLocalPosition({0, 1, 1});
    volume->AddComponent<sf::SphereCollider>()->SetIsTrigger(true);
    auto* volumeLog = volume->AddComponent<TouchRecorder>();
    Step(3);
    EXPECT_TRUE(volumeLog->names.empty());
    EXPECT_EQ(volume->GetComponent<sf::SphereCollider>()->attachedRigidbody(), runner);
    runner->SetVelocity({0, -10, 0});  // the volume is carried by the body into the ball
    ball->SetPosition({10, 1, 1});
    Step(100);
    EXPECT_EQ(volumeLog->names, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballLog->tags, std::vector<std::string>{"Attack"});
}

TEST_F(TriggerTest, DestroyedNodeInContactGetsNoFurtherCalls) {
    MoveBall(kInside);
    ASSERT_EQ(gateLog->names.size(), 1u);
    engine.Destroy(ball);  // mid-contact, gone at the end of the frame
    Step(3);
    EXPECT_EQ(world.touchingPairCount(), 0u);
    // A new body in the same place is a new contact; nothing reaches the dead one (ASan).
    sf::Node* second = engine.CreateNode("Second");
    second->SetPosition(kInside);
    second->AddComponent<sf::SphereCollider>();
    second->AddComponent<sf::Rigidbody>()->SetUseGravity(false);
    Step(3);
    EXPECT_EQ(gateLog->names, (std::vector<std::string>{"Ball", "Second"}));
}

TEST_F(TriggerTest, CallbackDestroyingTheOtherSideStopsItsDelivery) {
    gateLog->onTouch = [&](sf::Collider& other) { engine.DestroyImmediate(other.node()); };
    MoveBall(kInside);
    EXPECT_EQ(gateLog->names.size(), 1u);
    EXPECT_EQ(engine.FindNode("Ball"), nullptr);
    EXPECT_EQ(world.touchingPairCount(), 0u);
    Step(3);
}

TEST_F(TriggerTest, CallbackSwitchingItsOwnColliderOffEndsTheContact) {
    // An obstacle knocked away: it drops its collider from inside the callback.
    gateLog->onTouch = [&](sf::Collider&) {
        gate->GetComponent<sf::BoxCollider>()->SetEnabled(false);
    };
    MoveBall(kInside);
    EXPECT_EQ(gateLog->names.size(), 1u);
    EXPECT_TRUE(ballLog->names.empty()) << "the collider was gone before the ball's turn";
    MoveBall(kOutside);
    MoveBall(kInside);
    EXPECT_EQ(gateLog->names.size(), 1u);
}

TEST_F(TriggerTest, TwoStaticCollidersNeverTouch) {
    // Unity-like rule: a touch needs a body on one side.
    sf::Node* wall = Box("Wall", {0.5f, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<TouchRecorder>();
    Step(3);
    EXPECT_TRUE(wallLog->names.empty());
    EXPECT_TRUE(gateLog->names.empty());
}

TEST(TriggerContacts, DiffAndForget) {
    sf::TriggerContacts c;
    c.Begin();
    c.Add(3, 1);
    c.Add(1, 3);
    c.Add(2, 5);
    c.End();
    EXPECT_EQ(c.entered().size(), 2u);
    c.Begin();
    c.Add(1, 3);
    c.Add(5, 2);
    c.Add(4, 1);
    c.End();
    ASSERT_EQ(c.entered().size(), 1u);
    EXPECT_EQ(c.entered()[0], sf::TriggerContacts::MakeKey(1, 4));
    c.Forget(1);
    EXPECT_FALSE(c.IsTouching(1, 3));
    EXPECT_TRUE(c.IsTouching(2, 5));
    c.Begin();
    c.Add(1, 3);
    c.Add(2, 5);
    c.End();
    ASSERT_EQ(c.entered().size(), 1u);  // the forgotten pair is new again
    EXPECT_EQ(c.entered()[0], sf::TriggerContacts::MakeKey(1, 3));
}

}  // namespace
