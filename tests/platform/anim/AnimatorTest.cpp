#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "AnimTestSupport.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RootMotionReceiver.h"

namespace {

using animtest::EventLog;
using animtest::Ids;

// 8 frames per second keeps every frame time an exact binary fraction, so the tests can step
// exactly onto and past event times.
const char* const kController = R"({
  "defaultState": "idle",
  "layers": 2,
  "clips": [
    {"name": "idle", "length": 1.0, "frameRate": 8, "loop": true},
    {"name": "step", "length": 1.0, "frameRate": 8,
     "events": [{"id": "c", "frame": 5}, {"id": "a", "frame": 0}, {"id": "b", "frame": 2},
                {"id": "end", "frame": 7}],
     "rootMotion": [{"t": 0, "forward": 0}, {"t": 1, "forward": 2}]},
    {"name": "loop", "length": 0.5, "frameRate": 8, "loop": true,
     "events": [{"id": "z", "frame": 0}, {"id": "x", "frame": 1}, {"id": "y", "frame": 3}]},
    {"name": "chain", "length": 0.25, "frameRate": 8,
     "events": [{"id": "chain_last", "frame": 1}]}
  ],
  "states": [
    {"name": "idle"}, {"name": "step"}, {"name": "loop"},
    {"name": "slow", "clip": "step", "speed": 0.5},
    {"name": "chain", "next": "loop", "fade": 0.1},
    {"name": "snap", "clip": "chain", "next": "loop"}
  ]
})";

struct AnimatorFixture : ::testing::Test {
    sf::Engine engine{[] {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 0.125f;
        return s;
    }()};
    sf::Node* node = engine.CreateNode("runner");
    sf::Animator* animator = node->AddComponent<sf::Animator>(animtest::Controller(kController));
    EventLog* log = node->AddComponent<EventLog>();
};

TEST_F(AnimatorFixture, EventsFireInTheFrameThatPassesThem) {
    ASSERT_TRUE(animator->Play("step"));
    EXPECT_EQ(log->Take(), Ids{"a"});  // the start frame fires on Play

    std::vector<Ids> perFrame;
    for (int i = 0; i < 9; ++i) {
        engine.Frame();
        perFrame.push_back(log->Take());
    }
    // 0.125 s frames: frame k ends at k/8 s; an event on frame f fires in the frame ending at f/8.
    EXPECT_EQ(perFrame, (std::vector<Ids>{{}, {"b"}, {}, {}, {"c"}, {}, {"end"}, {}, {}}));
    EXPECT_TRUE(animator->IsInState("step"));
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 1.0f);  // holds the last pose
}

TEST_F(AnimatorFixture, LongStepsRaiseEveryPassedEventInOrderAndOncePerLoop) {
    animator->Play("step");
    log->Take();
    animator->Advance(0.9f);
    EXPECT_EQ(log->Take(), (Ids{"b", "c", "end"}));

    animator->Play("loop");
    EXPECT_EQ(log->Take(), Ids{"z"});
    animator->Advance(1.5f);  // three whole loops
    EXPECT_EQ(log->Take(), (Ids{"x", "y", "z", "x", "y", "z", "x", "y", "z"}));
    EXPECT_FLOAT_EQ(animator->GetNormalizedTime(), 3.0f);

    // Through the engine: a time scale of 3 makes one clamped 1/3 s frame a whole second.
    engine.SetTimeScale(3.0f);
    engine.Step(1.0f);
    EXPECT_EQ(log->Take(), (Ids{"x", "y", "z", "x", "y", "z"}));
}

TEST_F(AnimatorFixture, SpeedZeroHoldsThePoseAndRaisesNothing) {
    animator->Play("loop");
    log->Take();
    animator->speed = 0;
    engine.RunFrames(20);
    EXPECT_TRUE(log->ids.empty());
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.0f);

    animator->speed = 2;  // x sits 0.125 s into the clip: 0.0625 s of frame at double speed
    animator->Advance(0.0625f);
    EXPECT_EQ(log->Take(), Ids{"x"});
    animator->Play("slow");  // the state's 0.5 multiplies the animator's 2
    log->Take();
    animator->Advance(0.25f);
    EXPECT_EQ(log->Take(), Ids{"b"});
}

TEST_F(AnimatorFixture, StartTimeEventsFireOnPlayWhenStartingMidClip) {
    animator->Play("step", 0, 0.25f);  // on frame 2
    EXPECT_EQ(log->Take(), Ids{"b"});
    animator->Advance(0.375f);
    EXPECT_EQ(log->Take(), Ids{"c"});
    // Playing the state it is in restarts it.
    animator->Play("step");
    EXPECT_EQ(log->Take(), Ids{"a"});
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.0f);
}

TEST_F(AnimatorFixture, FollowOnStateTakesTheRestOfTheStepAndKeepsTheEndedClipListed) {
    animator->Play("chain");
    log->Take();
    animator->Advance(0.375f);  // 0.25 s of chain, then 0.125 s of loop
    EXPECT_EQ(log->Take(), (Ids{"chain_last", "z", "x"}));
    EXPECT_TRUE(animator->IsInState("loop"));
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.125f);

    sf::PlayingClips clips = animator->GetCurrentClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clip->name, "loop");
    EXPECT_EQ(clips[1].clip->name, "chain");
    EXPECT_FLOAT_EQ(clips[0].weight + clips[1].weight, 1.0f);

    animator->Advance(0.125f);  // past the 0.1 s fade
    clips = animator->GetCurrentClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name, "loop");

    // Without a fade the ended clip is still listed until the next step.
    animator->Play("snap");
    animator->Advance(0.5f);
    EXPECT_EQ(animator->GetCurrentClips().size(), 2u);
    animator->Advance(0.0f);
    EXPECT_EQ(animator->GetCurrentClips().size(), 1u);
}

TEST_F(AnimatorFixture, DefaultStateStartsOnTheFirstStepAndLayersPlayApart) {
    EXPECT_EQ(animator->GetCurrentState(), nullptr);
    engine.Frame();
    EXPECT_TRUE(animator->IsInState("idle"));

    ASSERT_TRUE(animator->Play("loop", 1));
    EXPECT_EQ(log->Take(), Ids{"z"});
    EXPECT_TRUE(animator->IsInState("idle", 0));
    EXPECT_TRUE(animator->IsInState("loop", 1));

    sf::LogCapture capture;
    EXPECT_FALSE(animator->Play("nope"));
    EXPECT_FALSE(animator->Play("loop", 2));
    EXPECT_EQ(capture.Count(sf::LogLevel::Warning), 2u);
    EXPECT_TRUE(animator->IsInState("idle"));
}

TEST_F(AnimatorFixture, OnlyEnabledAnimatorsOfActiveNodesAdvance) {
    auto& system = *engine.GetSystem<sf::AnimationSystem>();
    EXPECT_EQ(system.animatorCount(), 1u);
    animator->Play("step");
    log->Take();
    node->SetActive(false);
    EXPECT_EQ(system.animatorCount(), 0u);
    engine.RunFrames(4);
    EXPECT_FLOAT_EQ(animator->GetTime(), 0.0f);
    node->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(log->Take(), Ids{"b"});
}

// Calls back into the animator from inside an event.
class Reentrant : public sf::Component, public sf::AnimationEventReceiver {
public:
    SF_COMPONENT(Reentrant)
    std::function<void(const std::string&)> onEvent;
    void OnAnimationEvent(const std::string& id) override {
        if (onEvent)
            onEvent(id);
    }
};

TEST_F(AnimatorFixture, AReceiverMayPlayAnotherStateOrDestroyTheNode) {
    auto* hook = node->AddComponent<Reentrant>();
    hook->onEvent = [&](const std::string& id) {
        if (id == "b")
            animator->Play("loop");
    };
    animator->Play("step");
    log->Take();
    animator->Advance(1.0f);
    // The rest of "step" is dropped; the step's time went into the clip that was interrupted.
    EXPECT_EQ(log->Take(), (Ids{"b", "z"}));
    EXPECT_TRUE(animator->IsInState("loop"));

    hook->onEvent = [&](const std::string& id) {
        if (id == "x")
            engine.DestroyImmediate(node);
    };
    animator->Advance(1.0f);  // must not touch the destroyed animator (sanitizers watch)
    EXPECT_EQ(engine.FindNode("runner"), nullptr);
}

// Collects root motion instead of letting the animator move the node.
class FakeBody : public sf::Component, public sf::RootMotionReceiver {
public:
    SF_COMPONENT(FakeBody)
    void ApplyRootMotion(const glm::vec3& worldDelta, const glm::quat&) override {
        total += worldDelta;
        ++calls;
    }
    glm::vec3 total{0.0f};
    int calls = 0;
};

TEST_F(AnimatorFixture, RootMotionMovesTheNodeAlongItsFacingByTheCurve) {
    node->SetEulerAngles({0, 90, 0});  // facing +x
    node->SetPosition({1, 0, 1});
    animator->Play("step");
    engine.RunFrames(4);  // not applied while the flag is off
    EXPECT_NEAR(node->position().x, 1.0f, 1e-5f);

    animator->applyRootMotion = true;
    animator->Play("step");
    engine.RunFrames(4);  // half the clip: half the curve's 2 units
    EXPECT_NEAR(node->position().x, 2.0f, 1e-4f);
    engine.RunFrames(10);  // the end holds
    EXPECT_NEAR(node->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(node->position().z, 1.0f, 1e-4f);

    auto* body = node->AddComponent<FakeBody>();
    animator->Play("step");
    engine.RunFrames(8);
    EXPECT_NEAR(node->position().x, 3.0f, 1e-4f);  // the receiver moves it, not the animator
    EXPECT_NEAR(body->total.x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->total.z, 0.0f, 1e-4f);
    EXPECT_EQ(body->calls, 8);
}

TEST(AnimatorClone, CopiesSettingsAndStartsAfresh) {
    sf::Engine engine([] {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }());
    sf::Node* node = engine.CreateNode("model");
    auto* a = node->AddComponent<sf::Animator>(animtest::Controller(kController));
    a->applyRootMotion = true;
    a->speed = 0.5f;
    a->Play("loop");
    sf::Node* copy = engine.Clone(*node);
    auto* b = copy->GetComponent<sf::Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller(), a->controller());
    EXPECT_TRUE(b->applyRootMotion);
    EXPECT_FLOAT_EQ(b->speed, 0.5f);
    EXPECT_EQ(b->GetCurrentState(), nullptr);
    EXPECT_EQ(engine.GetSystem<sf::AnimationSystem>()->animatorCount(), 2u);
}

}  // namespace
