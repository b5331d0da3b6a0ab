#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "match/MatchWorld.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "runners/player/AngleSmoother.h"
#include "runners/player/Heading.h"
#include "runners/skills/Skill.h"
#include "ui/UIGame.h"

namespace {

using GS = Ingame::GameState;
using MT = ModelDatabase::ModelType;
using matchtest::MatchWorld;
using matchtest::Stage;

/// A match on the first course with the player alone, landed on the grid and standing idle
/// during the countdown (the dragon rests; nobody else moves it).
struct PlayerMatch {
    void Start(MT model = MT::Common1) {
        world.gameManager->RegisterAvailableModel(model);
        world.gameManager->SetCurrentModel(model);
        world.UseStages({Stage(1, 90.0f, 0)}, 1);
        match = &world.LoadCourse();
        player = match->GetPlayer();
        ASSERT_TRUE(world.RunUntil([&] { return match->IsState(GS::GameStart); }, 10.0f));
        ASSERT_TRUE(world.RunUntil([&] { return player->IsInState("idle"); }, 3.0f));
        Frames(2);
    }
    sf::Node* Body() const { return player->GetModel()->node(); }
    glm::vec3 Position() const { return Body()->position(); }
    /// Puts the body on open track past the start line, facing the goal.
    void PlaceOnTrack(const glm::vec3& p = {0.0f, 0.05f, 8.0f}) {
        Body()->SetPosition(p);
        Body()->LookAt(p + glm::vec3(0, 0, 1));
        player->Stop();
        Frames(3);
    }
    /// Holds the HUD's joystick at a deflection (-1..1 each way, up positive) with a finger
    /// on its resting base, from the next frame on.
    void Stick(float x, float y) {
        ReleaseFinger();
        const sf::ui::Joystick& stick = *match->GetUIGame()->GetJoystick();
        const glm::vec2 at = stick.background->position();
        const float r = stick.radius * sf::ui::FrameOf(*stick.node()).unit.x;
        finger = at + glm::vec2(x * r, -y * r);
        world.input().Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
        world.input().Inject(sf::PointerEvent{sf::PointerPhase::Move, 1, finger});
        held = true;
    }
    void LetGo() {
        ReleaseFinger();
        world.Steer(0.0f, 0.0f);
    }
    void ReleaseFinger() {
        if (held)
            world.input().Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, finger});
        held = false;
    }
    void Frames(int n) { world.engine.RunFrames(n); }
    float AnimationSpeed() const { return player->GetAnimator()->speed; }

    MatchWorld world;
    Ingame* match = nullptr;
    Player* player = nullptr;
    bool held = false;
    glm::vec2 finger{0.0f};
};

class PlayerTest : public ::testing::Test, public PlayerMatch {};

TEST_F(PlayerTest, FreezesWhenLetGoAndThawsWhenSteered) {
    Start();
    // Landed and idle without input: frozen in the pose.
    EXPECT_TRUE(player->IsFrozen());
    EXPECT_EQ(AnimationSpeed(), 0.0f);

    PlaceOnTrack();
    world.Steer(0.0f, 1.0f);
    Frames(2);
    EXPECT_FALSE(player->IsFrozen());
    EXPECT_TRUE(player->IsInState("run"));
    EXPECT_EQ(AnimationSpeed(), 1.0f);
    Frames(30);
    const glm::vec3 running = Position();
    EXPECT_GT(running.z, 8.5f);

    // Letting go freezes within a physics step, still in the running state, body at rest.
    LetGo();
    Frames(3);
    EXPECT_TRUE(player->IsFrozen());
    EXPECT_TRUE(player->IsInState("run"));
    EXPECT_EQ(AnimationSpeed(), 0.0f);
    const glm::vec3 held = Position();
    Frames(30);
    EXPECT_NEAR(Position().z, held.z, 0.02f);

    world.Steer(0.0f, 1.0f);
    Frames(30);
    EXPECT_FALSE(player->IsFrozen());
    EXPECT_GT(Position().z, held.z + 0.5f);
}

TEST_F(PlayerTest, RawAxesTakePrecedenceOverTheJoystick) {
    Start();
    PlaceOnTrack();
    Stick(-1.0f, 0.0f);       // the joystick says left
    world.Steer(0.0f, 1.0f);  // the keys say forward
    Frames(45);
    EXPECT_GT(Position().z, 9.5f);
    EXPECT_NEAR(Position().x, 0.0f, 0.05f);

    world.Steer(0.0f, 0.0f);  // keys released: the joystick steers
    const glm::vec3 before = Position();
    Frames(45);
    EXPECT_LT(Position().x, before.x - 1.0f);
    EXPECT_NEAR(Position().z, before.z, 0.1f);
}

TEST_F(PlayerTest, ADeflectionBelowATenthThawsButNeitherMovesNorTurns) {
    Start();
    PlaceOnTrack();
    ASSERT_TRUE(player->IsFrozen());
    const glm::vec3 before = Position();
    const float heading = HeadingOf(*Body());
    Stick(0.06f, 0.05f);  // length 0.078
    Frames(30);
    EXPECT_FALSE(player->IsFrozen());  // it counts as steering, also for the dragon
    EXPECT_TRUE(player->IsInState("run"));
    EXPECT_NEAR(Position().x, before.x, 1e-3f);
    EXPECT_NEAR(Position().z, before.z, 1e-3f);
    EXPECT_NEAR(HeadingOf(*Body()), heading, 1e-3f);
}

TEST_F(PlayerTest, WithTheCameraTurnedRightForwardRunsTowardsPlusX) {
    Start();
    PlaceOnTrack({-4.0f, 0.05f, 8.0f});
    // A view of the rig looking along +x takes over at once.
    sf::Node* turned = world.engine.CreateNode("TurnedView");
    turned->SetEulerAngles({20.0f, 90.0f, 0.0f});
    auto* view = turned->AddComponent<sf::VirtualCamera>();
    view->priority = 1000;
    view->cutIn = true;
    // Its noise shakes the picture, never the controls.
    auto* noise = view->AddNoise();
    noise->amplitudeGain = 30.0f;
    noise->frequencyGain = 1.0f;
    Stick(0.0f, 1.0f);
    Frames(60);
    EXPECT_GT(Position().x, -4.0f + 2.5f);
    EXPECT_NEAR(Position().z, 8.0f, 0.1f);
    EXPECT_NEAR(HeadingOf(*Body()), 90.0f, 1.0f);  // the turn has caught up
}

TEST_F(PlayerTest, HalfADeflectionRunsAsFastAsAFullOne) {
    auto distance = [this](float deflection) {
        PlaceOnTrack();
        const glm::vec3 from = Position();
        world.Steer(0.0f, deflection);
        Frames(60);
        LetGo();
        Frames(3);
        return Position().z - from.z;
    };
    Start();
    const float full = distance(1.0f);
    const float half = distance(0.5f);
    EXPECT_GT(full, 2.0f);
    EXPECT_NEAR(half, full, 3.5f * 0.02f + 1e-3f);  // at most one physics step apart
}

TEST_F(PlayerTest, TheTurnIsSmoothedWhileTheBodyRunsTheNewWayAtOnce) {
    Start();
    PlaceOnTrack();
    world.Steer(1.0f, 0.0f);  // hard right
    Frames(3);
    // A few steps in: already moving along +x, but the body still turning.
    const float early = HeadingOf(*Body());
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 80.0f);
    Frames(40);
    EXPECT_NEAR(HeadingOf(*Body()), 90.0f, 1.0f);
    EXPECT_NEAR(Position().z, 8.0f, 0.1f);
}

TEST(AngleSmoother, TakesTheShortWayRoundAndArrivesWithoutOvershoot) {
    float velocity = 0.0f;
    float angle = 170.0f;
    float last = angle;
    for (int i = 0; i < 60; ++i) {
        angle = SmoothDampAngle(angle, -170.0f, velocity, 0.15f, 1.0f / 60.0f);
        EXPECT_GE(angle, last - 1e-4f);  // through 180, never back through 0
        last = angle;
    }
    EXPECT_NEAR(DeltaAngle(angle, -170.0f), 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
}

TEST_F(PlayerTest, AStandUpWaitsForTheControls) {
    Start();
    PlaceOnTrack();
    player->OnFall(glm::vec3(0, 0, 1));
    ASSERT_TRUE(world.RunUntil([&] { return player->IsInState("standup"); }, 5.0f));
    Frames(3);
    EXPECT_TRUE(player->IsFrozen());
    EXPECT_EQ(AnimationSpeed(), 0.0f);
    world.engine.RunFor(3.0f);
    EXPECT_TRUE(player->IsInState("standup"));  // no input, no getting up

    world.Steer(0.0f, 1.0f);
    ASSERT_TRUE(world.RunUntil([&] { return player->IsInState("run"); }, 5.0f));
}

TEST_F(PlayerTest, TheAttackButtonWorksOnlyPastTheStartLineAndWhenReady) {
    Start();
    player->TryUseAttack();  // still on the grid
    EXPECT_TRUE(player->IsInState("idle"));

    PlaceOnTrack();
    ASSERT_TRUE(player->IsFrozen());
    player->TryUseAttack();
    EXPECT_TRUE(player->IsInState("attack"));
    EXPECT_TRUE(player->IsFrozen());  // an attack does not thaw
    ASSERT_TRUE(world.RunUntil([&] { return player->IsInState("idle"); }, 3.0f));
    EXPECT_FALSE(player->IsAttackable());
    player->TryUseAttack();  // cooling down
    EXPECT_TRUE(player->IsInState("idle"));
}

TEST(PlayerSkillButton, SprintBoostsWithoutAStateDaggerEntersTheSkillShieldAndNoneDoNothing) {
    struct Case {
        MT model;
        const char* stateAfter;
        bool used;
    };
    const Case cases[] = {{MT::Runner1, "run", true},
                          {MT::Thrower1, "skill", true},
                          {MT::Tank1, "run", false},
                          {MT::Common1, "run", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ModelDatabase::ToString(c.model)));
        PlayerMatch t;
        t.Start(c.model);
        t.PlaceOnTrack();
        t.world.Steer(0.0f, 1.0f);
        t.Frames(10);
        ASSERT_TRUE(t.player->IsInState("run"));
        const float speed = t.player->GetModel()->speed;
        t.player->TryUseSkill();
        EXPECT_TRUE(t.player->IsInState(c.stateAfter));
        Skill* skill = t.player->GetCurrentSkill();
        EXPECT_EQ(skill != nullptr && !skill->isUsable, c.used);
        if (c.model == MT::Runner1) {
            t.Frames(2);
            EXPECT_GT(t.player->GetModel()->speed, speed);
        }
    }
}

}  // namespace
