/*
 * Takes single runners through their states on the shared headless course and checks what each
 * state does to position, freeze flag, attack volume, cooldown and animator. A test builds a
 * runner with MakeRunner, which leaves it parked away from the course, puts it in position with
 * Place or Emerge, gives an order or a transition, and then reads the result at once or advances
 * the engine in fixed 1/60 s frames. Time is read from the engine's clock, so durations are
 * repeatable and tolerances can be given in frames. The footstep test at the end builds its own
 * world instead of using the fixture.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "runners/ActorTestWorld.h"
#include "runners/Enemy.h"

namespace {

using runnertest::CountingSkill;
using runnertest::RunnerWorld;

class ActorTest : public ::testing::Test {
protected:
    // Declared before the reference below, which binds to its engine. The fixture is built anew
    // for each test, so no clock, cooldown or runner carries over.
    RunnerWorld world;
    sf::Engine& engine = world.engine;
};

TEST_F(ActorTest, EmergedRunnerDropsOntoItsCellAndIdlesWhenTheLandingEnds) {
    Enemy* runner = world.MakeRunner<Enemy>();
    runner->Freeze(true);
    const glm::vec3 cell{2.0f, 0.0f, -3.0f};
    // The start point is 10.5 above the cell. The landing has to bring the body down to y = 0
    // while x and z stay those of the cell.
    runner->Emerge(cell + glm::vec3(0.0f, 10.5f, 0.0f));

    EXPECT_TRUE(runner->IsInState("emerge"));
    EXPECT_FALSE(runner->IsFrozen());
    EXPECT_TRUE(runner->IsAttackable());
    EXPECT_TRUE(runner->GetAnimator()->IsInState("landing"));
    EXPECT_NEAR(glm::dot(runner->GetForward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);

    // 1.8 s is 108 frames. The tolerance of 2.5 frames, about 0.042 s, leaves room for the clip's
    // end being delivered late and the state changing after it.
    const double start = engine.time();
    ASSERT_TRUE(world.RunUntilState(*runner, "idle", 3.0f));
    // The landing clip lasts 1.8 s; its end is delivered after the frame that passed it.
    EXPECT_NEAR(engine.time() - start, 1.8, 2.5 * RunnerWorld::kFrame);
    EXPECT_TRUE(runner->GetAnimator()->IsInState("idle"));
    EXPECT_NEAR(runner->GetPosition().y, 0.0f, 0.05f);  // it has come down on the ground
    EXPECT_NEAR(runner->GetPosition().x, cell.x, 0.05f);
    EXPECT_NEAR(runner->GetPosition().z, cell.z, 0.05f);
}

// The runner hangs under its model, so moving the model's body carries the runner, its attack
// volume and its effects along. No frame runs after Emerge here, so both positions must agree at
// once.
TEST_F(ActorTest, RunnerNodeRidesOnItsModel) {
    Enemy* runner = world.MakeRunner<Enemy>();
    EXPECT_EQ(runner->node()->parent(), runner->GetModel()->node());
    EXPECT_EQ(runner->GetRigidbody(), runner->GetModel()->node()->GetComponent<sf::Rigidbody>());
    runner->Emerge({0.0f, 10.5f, -3.0f});
    EXPECT_EQ(runner->node()->position(), runner->GetPosition());
    EXPECT_EQ(runner->attacker->attacker.get(), runner->GetModel()->selfCollider.get());
}

// The cooldown counts up: 7 means ready, the opening of the attack window sets it to 0, and
// counting ends with the first frame that passes 7. The overshoot is therefore at most one frame,
// about 0.017 s.
TEST_F(ActorTest, AttackWindowRestartsTheCooldownWhichStopsJustAboveSeven) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    ASSERT_TRUE(runner->IsAttackable());
    sf::Node* volume = runner->attacker->node();

    runner->TransitionToState("attack");
    EXPECT_FALSE(volume->activeSelf());
    EXPECT_EQ(runner->GetCurrentAttackCooldown(), 7.0f);  // the order alone costs nothing
    // "attackOn" sits on frame 6 of 30 fps: 0.2 s, delivered at the end of that frame.
    ASSERT_TRUE(world.RunUntil([&] { return volume->activeSelf(); }, 1.0f));
    EXPECT_EQ(runner->GetCurrentAttackCooldown(), 0.0f);
    EXPECT_FALSE(runner->IsAttackable());
    ASSERT_TRUE(world.RunUntil([&] { return !volume->activeSelf(); }, 1.0f));
    ASSERT_TRUE(world.RunUntilState(*runner, "onward", 1.0f));  // an AI runner moves on

    ASSERT_TRUE(world.RunUntil([&] { return runner->IsAttackable(); }, 8.0f));
    const float stopped = runner->GetCurrentAttackCooldown();
    EXPECT_GT(stopped, 7.0f);
    EXPECT_LE(stopped, 7.0f + RunnerWorld::kFrame + 1e-4f);
    // Half a second more must leave the value exactly as it was, which shows that counting has
    // stopped.
    engine.RunFrames(30);
    EXPECT_EQ(runner->GetCurrentAttackCooldown(), stopped);
}

TEST_F(ActorTest, LeavingTheAttackClosesTheWindow) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    runner->TransitionToState("attack");
    sf::Node* volume = runner->attacker->node();
    ASSERT_TRUE(world.RunUntil([&] { return volume->activeSelf(); }, 1.0f));
    // No frame runs between the blow and the checks, so no animation event can have closed the
    // volume. Leaving the attack state has to do it.
    runner->OnFall({1.0f, 0.0f, 0.0f});  // hit mid-attack
    EXPECT_TRUE(runner->IsInState("fall"));
    EXPECT_FALSE(volume->activeSelf());
}

TEST_F(ActorTest, TargetableOnlyPastTheStartLineAndNeitherFallingDeadNorAtTheGoal) {
    struct Case {
        const char* name;
        float z;
        const char* state;
        bool targetable;
    };
    // Both borders are inclusive: z = 0 already counts as on the course, and z = 95, the near edge
    // of the goal region, already counts as the goal.
    const Case cases[] = {
        {"behind the start line", -0.01f, "idle", false},
        {"exactly on the line", 0.0f, "idle", true},
        {"on the course", 40.0f, "idle", true},
        {"at the goal's near edge", 95.0f, "idle", false},
        {"falling", 40.0f, "fall", false},
        {"dead", 40.0f, "death", false},
        {"attacking", 40.0f, "attack", true},
    };
    // No frame runs in this loop, so each runner is judged exactly where it was placed and in the
    // state it was given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* runner = world.MakeRunner<Enemy>();
        RunnerWorld::Place(*runner, {0.0f, 0.0f, c.z});
        runner->TransitionToState(c.state);
        EXPECT_EQ(runner->IsTargetable(), c.targetable);
    }
}

TEST_F(ActorTest, SkillIsUsableWhenActiveUnusedAndTheRunnerTargetable) {
    struct Case {
        const char* name;
        bool hasSkill;
        Skill::ActionType action;
        bool used;
        float z;
        bool usable;
    };
    using AT = Skill::ActionType;
    const Case cases[] = {
        {"no skill", false, AT::Active, false, 5.0f, false},
        {"passive (shield)", true, AT::Passive, false, 5.0f, false},
        {"active and fresh", true, AT::Active, false, 5.0f, true},
        {"already used", true, AT::Active, true, 5.0f, false},
        {"behind the start line", true, AT::Active, false, -2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSkill skill(c.action);
        Enemy* runner = world.MakeRunner<Enemy>(c.hasSkill ? &skill : nullptr);
        RunnerWorld::Place(*runner, {0.0f, 0.0f, c.z});
        if (c.hasSkill) {
            EXPECT_TRUE(skill.isUsable);  // Init readied it
            EXPECT_EQ(skill.actor.get(), runner);
        }
        // Using the skill reaches CountingSkill::OnUse, which clears isUsable. The runner stays
        // targetable, so only the spent skill can make the answer false.
        if (c.used)
            runner->OnUseSkill();
        EXPECT_EQ(runner->IsSkillUsable(), c.usable);
    }
}

TEST_F(ActorTest, MoveStepsTheBodyAndTurnsItByTheStepAsFactor) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    engine.RunFrames(3);   // settle on the ground
    runner->Freeze(true);  // Move itself ignores the flag
    sf::Node* body = runner->GetModel()->node();
    const glm::vec3 from = body->position();
    const glm::quat before = body->rotation();

    const glm::vec3 dir{1.0f, 0.0f, 0.0f};
    runner->Move(dir);  // outside a physics step: the frame time counts
    const float step = 3.5f * RunnerWorld::kFrame;
    const glm::quat look = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
    // The turn is a normalised blend of the two rotations, with the step length as its weight. At
    // 3.5 units per second the step is about 0.058, so a 90 degree turn advances by roughly 4.8
    // degrees in one call.
    const glm::quat expected = glm::normalize(before * (1.0f - step) + look * step);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(body->rotation(), expected)), 1.0f, 1e-6f);
    EXPECT_GT(body->forward().x, 0.0f);

    // The turn shows at once, but the shift in position appears only when later frames run. The
    // runner is frozen, so this one Move accounts for the whole distance.
    ASSERT_TRUE(world.RunUntil([&] { return body->position() != from; }, 0.1f));
    EXPECT_NEAR(body->position().x - from.x, step, 1e-3f);
    EXPECT_NEAR(body->position().z, from.z, 1e-3f);

    const glm::quat turned = body->rotation();
    // A zero vector gives no direction to look in, so the rotation must stay untouched, down to
    // exact equality.
    runner->Move(glm::vec3(0.0f));  // no direction: no turn
    EXPECT_EQ(body->rotation(), turned);
}

TEST_F(ActorTest, DeathFreezesTheRunnerForGoodAndTellsTheListeners) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    std::vector<Actor*> dead;
    runner->ondeath.AddListener([&](Actor* a) { dead.push_back(a); });
    runner->Die();

    // Comparing whole lists proves that the listener was called exactly once, with this runner,
    // before Die returned.
    EXPECT_EQ(dead, std::vector<Actor*>{runner});
    EXPECT_TRUE(runner->IsInState("death"));
    EXPECT_TRUE(runner->IsFrozen());
    EXPECT_TRUE(runner->GetRigidbody()->isKinematic());
    const std::string clip = runner->GetAnimator()->GetCurrentState()->name;
    EXPECT_TRUE(clip == "death1" || clip == "death2" || clip == "death3") << clip;
    // A stop order holds the animator at speed 0. Death freezes the runner too but leaves the
    // speed at 1, so that the death clip can play.
    EXPECT_EQ(runner->GetAnimator()->speed, 1.0f);
    engine.RunFor(3.0f);
    EXPECT_TRUE(runner->IsInState("death"));
    EXPECT_TRUE(runner->IsFrozen());
}

TEST_F(ActorTest, GoalStateDancesFrozenAndRaisesOnGoalOnce) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 96.0f});
    int goals = 0;
    runner->onGoal.AddListener([&] { ++goals; });
    runner->TransitionToState("goal");
    // One second is 60 frames spent in the goal state, so an event raised on each update would be
    // counted many times.
    engine.RunFor(1.0f);
    EXPECT_EQ(goals, 1);
    EXPECT_TRUE(runner->IsFrozen());
    EXPECT_EQ(runner->GetAnimator()->GetCurrentState()->name.rfind("dancing", 0), 0u);
}

TEST_F(ActorTest, EmergeOnAFrozenRunnerThawsItAndReadiesTheAttack) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    // The attack is spent and the runner frozen beforehand, so both checks fail if Emerge leaves
    // either as it was.
    runner->OnStartAttack();
    runner->Freeze(true);
    runner->Emerge({0.0f, 10.5f, -3.0f});
    EXPECT_FALSE(runner->IsFrozen());
    EXPECT_TRUE(runner->IsAttackable());
}

TEST_F(ActorTest, AFallCarriesTheRunnerForwardAndItStandsUpAtTheEndOfTheClip) {
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    engine.RunFrames(3);
    const glm::vec3 from = runner->GetPosition();
    // The runner faces +z and the blow points along -x, so movement towards -x shows that the
    // model was turned before root motion carried it. The limit of 1.0 leaves slack below the
    // clip's 1.6 units.
    runner->OnTakeAttack({-1.0f, 0.0f, 0.0f});  // the model turns along the blow and falls
    EXPECT_TRUE(runner->IsInState("fall"));
    EXPECT_TRUE(runner->GetAnimator()->applyRootMotion);
    ASSERT_TRUE(world.RunUntilState(*runner, "standup", 2.0f));
    // The fall clip's root motion (1.6 units) carried it the way it faced: along the blow.
    EXPECT_LT(runner->GetPosition().x - from.x, -1.0f);
    EXPECT_TRUE(runner->GetAnimator()->applyRootMotion);
}

}  // namespace

namespace {

TEST(RunnerFootsteps, EachFootfallOfTheRunClipSoundsItsStepAndStandingStillNone) {
    RunnerWorld world;
    const AudioManager& audio = world.gameManager->GetAudioManager();
    Enemy* runner = world.MakeRunner<Enemy>();
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    world.engine.Frame();

    // Two loops of the 0.6 s run clip: its right foot lands at frame 4, its left at 13.
    ASSERT_TRUE(runner->GetAnimator()->Play("run"));
    world.engine.RunFor(1.2f);
    EXPECT_EQ(audio.CountPlayed("sfx_footstep_r"), 2);
    EXPECT_EQ(audio.CountPlayed("sfx_footstep_l"), 2);
    // The name prefix covers both feet, so left and right steps must both be played as effects.
    for (const AudioManager::PlayedSound& s : audio.GetHistory()) {
        if (s.name.starts_with("sfx_footstep")) {
            EXPECT_EQ(s.type, AudioManager::SoundType::Effect);
        }
    }

    // The sound history is not cleared, so the total must remain at the 2 + 2 steps of the run.
    ASSERT_TRUE(runner->GetAnimator()->Play("idle"));
    world.engine.RunFor(1.2f);
    EXPECT_EQ(audio.CountPlayed("sfx_footstep_r") + audio.CountPlayed("sfx_footstep_l"), 4);
}

}  // namespace
