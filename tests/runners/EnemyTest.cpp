/*
 * Checks the decisions of AI runners: how stage values scale their tuning, how delayed stop and
 * move orders are carried out, when a target is in reach, how a chase ends and whom a search
 * picks. The first fixture puts runners on the bare course and sets targets and tuning fields
 * directly, so that a single decision can be isolated. Order delays lie between a minimum and a
 * maximum, and tests that need an exact moment set both to the same value. The second fixture
 * loads a real match, because a search needs a field of other runners and a player. Some decisions
 * fall only when a frame runs, so tests advance the engine before looking.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "match/ActorManager.h"
#include "match/EnemyManager.h"
#include "match/MatchWorld.h"
#include "runners/ActorTestWorld.h"
#include "runners/AttackSkillEnemy.h"
#include "runners/Enemy.h"
#include "runners/Player.h"
#include "runners/SprintSkillEnemy.h"

namespace {

using runnertest::CountingSkill;
using runnertest::RunnerWorld;

class EnemyTest : public ::testing::Test {
protected:
    /// An AI runner standing past the start line, facing the goal.
    template <class T = Enemy>
    T* RunnerAt(float z, Skill* skill = nullptr, float x = 0.0f) {
        // MakeRunner parks the runner away from the course, so Place has to follow. Without a
        // skill the runner gets a null pointer, which is a valid setup.
        T* runner = world.MakeRunner<T>(skill);
        RunnerWorld::Place(*runner, {x, 0.0f, z});
        return runner;
    }
    /// Runs frames until the runner's frozen flag is `frozen`; the game time it took.
    double TimeUntilFrozen(Enemy& runner, bool frozen, float limit) {
        const double start = engine.time();
        EXPECT_TRUE(world.RunUntil([&] { return runner.IsFrozen() == frozen; }, limit));
        return engine.time() - start;
    }

    // Must stay ahead of the engine reference, which binds to a member of it.
    RunnerWorld world;
    sf::Engine& engine = world.engine;
};

// ---- Difficulty ---------------------------------------------------------------------------

TEST_F(EnemyTest, StageValuesScaleTheTemplateTuning) {
    struct Case {
        const char* name;
        float aggression, reaction, persistence;
        float chaseChance, interval, startDistance, duration, finishDistance;
        float minStop, maxStop, minMove, maxMove, skillChance;
    };
    // Chase and skill chance are 0.2 times aggression and are not capped, so aggression 11 gives
    // 2.2. The check interval is 2.0 less 0.2 for each point of aggression above 1: 1.5 gives 1.9,
    // and 11 gives 0. In the worked example the four delays are 0.8 times their defaults, like its
    // reaction value: 0.6 becomes 0.48 and 2.0 becomes 1.6.
    const Case cases[] = {
        {"stage values of 1 keep the defaults", 1.0f, 1.0f, 1.0f,  //
         0.2f, 2.0f, 6.5f, 3.5f, 10.0f, 0.6f, 2.0f, 0.4f, 1.5f, 0.2f},
        {"the worked example", 1.5f, 0.8f, 2.0f,  //
         0.3f, 1.9f, 8.0f, 4.5f, 11.0f, 0.48f, 1.6f, 0.32f, 1.2f, 0.3f},
        {"aggression 2", 2.0f, 1.0f, 1.0f,  //
         0.4f, 1.8f, 6.5f, 3.5f, 10.0f, 0.6f, 2.0f, 0.4f, 1.5f, 0.4f},
        {"aggression 11 checks every frame", 11.0f, 1.0f, 1.0f,  //
         2.2f, 0.0f, 6.5f, 3.5f, 10.0f, 0.6f, 2.0f, 0.4f, 1.5f, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy* plain = world.MakeRunner<Enemy>();
        auto* attacker = world.MakeRunner<AttackSkillEnemy>();
        auto* sprinter = world.MakeRunner<SprintSkillEnemy>();
        // The common tuning must scale alike in all three kinds. Only the two skill runners have a
        // skillChance, which is checked after the loop.
        for (Enemy* e : {plain, static_cast<Enemy*>(attacker), static_cast<Enemy*>(sprinter)}) {
            e->InitializeAI(nullptr, c.aggression, c.reaction, c.persistence, 0.25f);
            EXPECT_FLOAT_EQ(e->chaseChance, c.chaseChance);
            // At aggression 11 the expected interval is 0, where rounding can leave a tiny
            // remainder. An absolute tolerance accepts that, while a comparison relative to the
            // value would not.
            EXPECT_NEAR(e->chaseCheckInterval, c.interval, 1e-6f);
            EXPECT_FLOAT_EQ(e->maxChaseStartDistance, c.startDistance);
            EXPECT_FLOAT_EQ(e->maxChaseDuration, c.duration);
            EXPECT_FLOAT_EQ(e->maxChaseFinishDistance, c.finishDistance);
            EXPECT_FLOAT_EQ(e->minStopDelay, c.minStop);
            EXPECT_FLOAT_EQ(e->maxStopDelay, c.maxStop);
            EXPECT_FLOAT_EQ(e->minMoveDelay, c.minMove);
            EXPECT_FLOAT_EQ(e->maxMoveDelay, c.maxMove);
            // This chance is taken over as given, without scaling.
            EXPECT_FLOAT_EQ(e->forceFollowPlayerChance, 0.25f);
            // Reach and goal check times are never scaled.
            EXPECT_FLOAT_EQ(e->maxAttackDistance, 2.5f);
            EXPECT_FLOAT_EQ(e->minGoalCheckTime, 0.15f);
            EXPECT_FLOAT_EQ(e->maxGoalCheckTime, 0.55f);
        }
        EXPECT_FLOAT_EQ(attacker->skillChance, c.skillChance);
        EXPECT_FLOAT_EQ(sprinter->skillChance, c.skillChance);
    }
}

// ---- Stop and move orders -----------------------------------------------------------------

TEST_F(EnemyTest, StopOrdersFreezeEachRunnerAfterItsOwnDelay) {
    std::vector<Enemy*> field;
    for (int i = 0; i < 12; ++i) {
        // The twelve runners stand 3.5 apart, from x = -20 to 18.5, and idle, so they do not get
        // in each other's way while the orders wait.
        Enemy* e = RunnerAt(5.0f, nullptr, -20.0f + 3.5f * i);
        e->TransitionToState("idle");
        e->TryStop();
        field.push_back(e);
    }
    // -1 marks a runner that has not frozen yet.
    std::vector<double> delays(field.size(), -1.0);
    const double start = engine.time();
    world.RunUntil(
        [&] {
            // The predicate runs again as frames pass and notes the time at which each runner is
            // first seen frozen. The wait ends once no -1 is left. If the limit passes first, the
            // remaining -1 fails the lower bound below, so the result of RunUntil needs no check
            // of its own.
            for (size_t i = 0; i < field.size(); ++i)
                if (delays[i] < 0 && field[i]->IsFrozen())
                    delays[i] = engine.time() - start;
            return std::none_of(delays.begin(), delays.end(), [](double d) { return d < 0; });
        },
        3.0f);
    for (size_t i = 0; i < field.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(delays[i], 0.6 - 1e-6);
        // A freeze is noticed only after the frame that caused it, so the longest delay of 2.0 s
        // may be read one frame late.
        EXPECT_LE(delays[i], 2.0 + RunnerWorld::kFrame + 1e-6);
        EXPECT_EQ(field[i]->GetAnimator()->speed, 0.0f);
    }
    const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
    EXPECT_GT(*hi - *lo, 0.3);  // each has its own delay
}

TEST_F(EnemyTest, AFallingOrAttackingRunnerFreezesInTheFirstFrameAfterwards) {
    struct Case {
        const char* busy;
        const char* after;
    };
    for (const Case& c : {Case{"fall", "standup"}, Case{"attack", "onward"}}) {
        SCOPED_TRACE(c.busy);
        Enemy* runner = RunnerAt(5.0f);
        // The delay of 0.1 s runs out while the fall or attack is still going on, so the order
        // falls due at a moment when it may not be carried out yet.
        runner->minStopDelay = runner->maxStopDelay = 0.1f;
        runner->TransitionToState(c.busy);
        runner->TryStop();
        std::string stateWhenFrozen;
        ASSERT_TRUE(world.RunUntil(
            [&] {
                // Checked at each poll: once the runner is frozen, it must no longer be in the
                // busy state. This catches a freeze that comes too early, which the check of the
                // final state could miss.
                EXPECT_TRUE(!runner->IsFrozen() || !runner->IsInState(c.busy));
                return runner->IsFrozen();
            },
            3.0f));
        EXPECT_TRUE(runner->IsInState(c.after)) << runner->GetCurrentStateId();
        EXPECT_EQ(runner->GetAnimator()->speed, 0.0f);
        // The first frame of the next state: the animator has not moved it on yet.
        EXPECT_LE(runner->GetAnimator()->GetTime(), RunnerWorld::kFrame + 1e-5f);
    }
}

// The two runners cover both effects of a move order. One is idle but not frozen and has to be
// sent onward, the other is already in onward but frozen and has to be thawed.
TEST_F(EnemyTest, MoveOrderThawsTheRunnerAfterItsDelayAndSendsAnIdleOneOnward) {
    Enemy* idle = RunnerAt(5.0f, nullptr, -3.0f);
    idle->TransitionToState("idle");
    Enemy* running = RunnerAt(5.0f, nullptr, 3.0f);
    running->Freeze(true);
    running->TransitionToState("onward");
    for (Enemy* e : {idle, running}) {
        e->minMoveDelay = e->maxMoveDelay = 0.5f;
        e->TryMove();
    }
    // The looks at 0.45 s and 0.55 s enclose the fixed delay of 0.5 s: nothing may have changed at
    // the first, and both runners must be moving at the second.
    engine.RunFor(0.45f);
    EXPECT_TRUE(idle->IsInState("idle"));
    EXPECT_TRUE(running->IsFrozen());
    EXPECT_EQ(running->GetAnimator()->speed, 0.0f);
    engine.RunFor(0.1f);
    EXPECT_TRUE(idle->IsInState("onward"));
    EXPECT_TRUE(running->IsInState("onward"));
    for (Enemy* e : {idle, running}) {
        EXPECT_FALSE(e->IsFrozen());
        EXPECT_EQ(e->GetAnimator()->speed, 1.0f);
    }
    // At full speed half a second covers 1.75 units. Asking for more than 1 leaves room for
    // getting under way.
    const float z = running->GetPosition().z;
    engine.RunFor(0.5f);
    EXPECT_GT(running->GetPosition().z, z + 1.0f);  // it runs again
}

TEST_F(EnemyTest, RunnersAtTheGoalOrDeadIgnoreOrders) {
    Enemy* finished = RunnerAt(97.0f);
    finished->TransitionToState("goal");
    Enemy* dead = RunnerAt(5.0f);
    dead->Die();
    Enemy* dying = RunnerAt(10.0f);  // dies while its move order waits
    dying->Freeze(true);
    dying->TransitionToState("idle");
    // The short fixed delays make each order fall due well within the one second that is run
    // afterwards.
    for (Enemy* e : {finished, dead, dying}) {
        e->minMoveDelay = e->maxMoveDelay = 0.3f;
        e->minStopDelay = e->maxStopDelay = 0.3f;
    }
    for (Enemy* e : {finished, dead, dying})
        e->TryMove();
    // Comes after TryMove on purpose: the order is already waiting, and when its 0.3 s are over it
    // must not thaw a runner that has died meanwhile.
    dying->Die();
    engine.RunFor(1.0f);
    for (Enemy* e : {finished, dead, dying}) {
        EXPECT_TRUE(e->IsFrozen());
        EXPECT_EQ(e->GetAnimator()->speed, 1.0f);  // the dance and the death play on
    }
    // A stop order that took effect would hold the animator at speed 0, so a speed of 1 shows that
    // the dance was left alone.
    finished->TryStop();
    engine.RunFor(1.0f);
    EXPECT_TRUE(finished->IsInState("goal"));
    EXPECT_EQ(finished->GetAnimator()->speed, 1.0f);
}

// ---- Attack reach -------------------------------------------------------------------------

TEST_F(EnemyTest, TargetToTheRightMustBeWithinThirtyDegreesOnTheLeftAnyAngleCounts) {
    struct Case {
        const char* name;
        float distance;
        float bearing;  // degrees from straight ahead, positive to the right (+x)
        bool attackable;
    };
    // The cases enclose both limits: 29 and 31 degrees around the 30 degree limit on the right,
    // 2.49 and 2.6 around the reach of 2.5. To the left even 170 degrees counts.
    const Case cases[] = {
        {"straight ahead", 2.0f, 0.0f, true},        {"29 degrees right", 2.0f, 29.0f, true},
        {"31 degrees right", 2.0f, 31.0f, false},    {"behind on the right", 2.0f, 150.0f, false},
        {"90 degrees left", 2.0f, -90.0f, true},     {"behind on the left", 2.0f, -170.0f, true},
        {"at the edge of reach", 2.49f, 0.0f, true}, {"beyond reach", 2.6f, 0.0f, false},
    };
    const glm::vec3 at{0.0f, 0.0f, 20.0f};
    Enemy* runner = RunnerAt(at.z);
    EXPECT_FALSE(runner->IsTargetAttackable());  // no target
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float r = glm::radians(c.bearing);
        // The runner faces +z, so the cosine of the bearing gives the distance ahead and the sine
        // the distance to the right. At 29 degrees and distance 2 the target stands at about x =
        // 0.97, z = 21.75.
        Enemy* other =
            RunnerAt(at.z + c.distance * std::cos(r), nullptr, at.x + c.distance * std::sin(r));
        runner->target = other;
        // Asked before a frame runs, so neither runner has moved from the geometry of the case.
        EXPECT_EQ(runner->IsTargetAttackable(), c.attackable);
        other->node()->SetActive(false);
    }
}

// ---- Chasing ------------------------------------------------------------------------------

TEST_F(EnemyTest, ChaseEndsOrTurnsIntoAnAttackOrSkill) {
    enum class Kind { Plain, AttackSkill };
    struct Case {
        const char* name;
        Kind kind;
        float chaserZ;
        float targetAhead;  // 0: no target
        const char* targetState;
        bool chaserFrozen;
        bool coolingDown;
        float skillChance;
        float maxChaseDuration;
        float seconds;  // run time before looking
        const char* expected;
    };
    // The distances are chosen against the default limits: 10.5 lies beyond the chase's finish
    // distance of 10, 8 lies within it but beyond the attack reach of 2.5, and 1.5 is in reach. A
    // chaser at -8 with a target 5 ahead puts that target at z = -3, still behind the start line.
    const Case cases[] = {
        {"no target", Kind::Plain, 10, 0, "idle", false, false, 0, 3.5f, 0, "onward"},
        {"target out of sight", Kind::Plain, 10, 10.5f, "idle", false, false, 0, 3.5f, 0, "onward"},
        {"target falls", Kind::Plain, 10, 5, "fall", false, false, 0, 3.5f, 0, "onward"},
        {"target still behind the start line", Kind::Plain, -8, 5, "idle", false, false, 0, 3.5f, 0,
         "onward"},
        {"frozen chaser keeps a lost target", Kind::Plain, 10, 10.5f, "idle", true, false, 0, 3.5f,
         0.5f, "chase"},
        {"chaser reaches the goal, even frozen", Kind::Plain, 96, 2, "idle", true, false, 0, 3.5f,
         0, "onward"},
        {"chase time runs out", Kind::Plain, 10, 8, "idle", false, false, 0, 0.3f, 0.35f, "onward"},
        {"keeps chasing out of reach", Kind::Plain, 10, 8, "idle", false, false, 0, 3.5f, 0.3f,
         "chase"},
        {"in reach and ready", Kind::Plain, 10, 1.5f, "idle", false, false, 0, 3.5f, 0, "attack"},
        {"in reach but cooling down", Kind::Plain, 10, 1.5f, "idle", false, true, 0, 3.5f, 0,
         "onward"},
        {"skill chaser cooling down keeps on", Kind::AttackSkill, 10, 1.5f, "idle", false, true, 1,
         3.5f, 0.3f, "chase"},
        {"skill roll fails", Kind::AttackSkill, 10, 1.5f, "idle", false, false, 0, 3.5f, 0,
         "attack"},
        {"skill roll succeeds", Kind::AttackSkill, 10, 1.5f, "idle", false, false, 1, 3.5f, 0,
         "skill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingSkill skill;
        Enemy* chaser = c.kind == Kind::Plain ? RunnerAt<Enemy>(c.chaserZ)
                                              : RunnerAt<AttackSkillEnemy>(c.chaserZ, &skill);
        // Only the skill chaser has this chance. The cases use 0 or 1, so the outcome of the roll
        // is certain.
        if (auto* a = dynamic_cast<AttackSkillEnemy*>(chaser))
            a->skillChance = c.skillChance;
        chaser->maxChaseDuration = c.maxChaseDuration;
        // Spends the cooldown directly, without going through the attack state, so the chaser
        // starts its chase unable to attack.
        if (c.coolingDown) {
            chaser->OnStartAttack();
            chaser->OnFinishAttack();
        }
        Enemy* target = nullptr;
        if (c.targetAhead > 0) {
            target = RunnerAt(c.chaserZ + c.targetAhead, nullptr, 0.0f);
            // Frozen before it changes state, so that an idle target stays where it was put
            // instead of heading for the goal.
            target->Freeze(true);
            target->TransitionToState(c.targetState);
            chaser->target = target;
        }
        chaser->Freeze(c.chaserFrozen);
        // Target, tuning and freeze flag are all set before this point, because the chase judges
        // them from its first frame. A chase without a target ends right there.
        chaser->TransitionToState("chase");
        // One frame is enough for the chase to decide. Cases with a run time of 0 are judged
        // straight after it, the others need time to pass, such as 0.35 s for a chase limited to
        // 0.3 s.
        engine.Frame();
        if (c.seconds > 0)
            engine.RunFor(c.seconds);
        EXPECT_TRUE(chaser->IsInState(c.expected)) << chaser->GetCurrentStateId();
        if (std::string(c.expected) != "chase") {
            EXPECT_EQ(chaser->GetCurrentTarget(), nullptr);  // leaving forgets the target
        }
        // The runner's node is a child of its model, so only switching off the root takes the body
        // away as well. The cases share one world and reuse the same places, where a leftover body
        // could be in the way.
        chaser->node()->root()->SetActive(false);
        if (target)
            target->node()->root()->SetActive(false);
    }
}

TEST_F(EnemyTest, ChaserRunsAtOneAndAQuarterTimesItsSpeedTowardsTheTarget) {
    Enemy* chaser = RunnerAt(10.0f);
    // The target is 8 ahead and 6 to the side, 10 units away. In the 35 frames run here the chaser
    // covers about 2.5 units, so it stays out of attack reach and its pace is not interrupted.
    Enemy* target = RunnerAt(18.0f, nullptr, 6.0f);
    target->Freeze(true);
    target->TransitionToState("idle");
    chaser->target = target;
    chaser->TransitionToState("chase");
    engine.RunFrames(5);  // settle and turn a little
    const glm::vec3 from = chaser->GetPosition();
    engine.RunFor(0.5f);
    const glm::vec3 moved = chaser->GetPosition() - from;
    // Running speed 3.5 times 1.25 is 4.375 units per second, or about 2.19 units in half a
    // second. Height is left out because only movement over the ground matters.
    EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 3.5f * 1.25f * 0.5f, 0.1f);
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_GT(moved.z, 0.0f);
}

TEST_F(EnemyTest, ChaserKnocksDownItsTargetAndHeadsOnAfterTheAttack) {
    Enemy* chaser = RunnerAt(10.0f, nullptr, 0.0f);
    // About 3.5 units away, so the chaser has to close in by roughly one unit before the target is
    // within its reach of 2.5.
    Enemy* victim = RunnerAt(13.5f, nullptr, 0.5f);
    victim->Freeze(true);
    victim->TransitionToState("idle");
    chaser->target = victim;
    chaser->TransitionToState("chase");
    ASSERT_TRUE(world.RunUntilState(*chaser, "attack", 2.0f));
    // Entering the attack ends the chase and clears the target, so the blow that follows has to
    // land without it.
    EXPECT_EQ(chaser->GetCurrentTarget(), nullptr);
    ASSERT_TRUE(world.RunUntilState(*victim, "fall", 1.0f));
    EXPECT_FALSE(chaser->IsAttackable());  // the window opened
    ASSERT_TRUE(world.RunUntilState(*chaser, "onward", 1.0f));
    ASSERT_TRUE(world.RunUntilState(*victim, "standup", 2.0f));
    // A frozen victim stands up only once thawed; then it heads on too.
    victim->Freeze(false);
    // The frozen flag and the animator's speed are separate, so the test restores both by hand.
    victim->SetAnimationSpeed(1.0f);
    EXPECT_TRUE(world.RunUntilState(*victim, "onward", 2.0f));
}

TEST_F(EnemyTest, SprinterUsesItsSkillWhileHeadingForTheGoal) {
    CountingSkill skill;
    auto* sprinter = RunnerAt<SprintSkillEnemy>(5.0f, &skill);
    // With a skill chance of 1 the roll is certain, and with a chase chance of 0 no chase can take
    // the sprinter out of the onward state.
    sprinter->skillChance = 1.0f;
    sprinter->chaseChance = 0.0f;
    sprinter->Freeze(true);
    sprinter->TransitionToState("onward");
    engine.RunFrames(3);
    EXPECT_EQ(skill.uses, 0);  // frozen: no roll
    sprinter->Freeze(false);
    engine.RunFrames(3);
    EXPECT_EQ(skill.uses, 1);  // used once, then no longer usable
    EXPECT_TRUE(sprinter->IsInState("onward"));
    // The chance is still 1, but the skill was spent on its first use, so the answer is no.
    EXPECT_FALSE(sprinter->CheckSkillChance());

    auto* without = RunnerAt<SprintSkillEnemy>(5.0f, nullptr, 4.0f);
    without->skillChance = 1.0f;
    EXPECT_FALSE(without->CheckSkillChance());  // no skill at all: never
}

// ---- Target search, in a real match -------------------------------------------------------

class TargetSearchTest : public ::testing::Test {
protected:
    // Loads a single stage with four enemies and waits for the match to start. The runners are
    // then set to idle, so that tests can place them without their heading off.
    void SetUp() override {
        using ET = EnemyManager::EnemyType;
        world.UseStages({matchtest::Stage(1, 90.0f, 100, {{ET::Common1, 4}})}, 1);
        Ingame& match = world.LoadCourse();
        ASSERT_TRUE(
            world.RunUntil([&] { return match.IsState(Ingame::GameState::GameStart); }, 8.0f));
        player = match.GetPlayer();
        // The cast leaves out the player. The field keeps the order of the match's actor list,
        // which matters where two candidates are equally near.
        for (Actor* a : match.GetActorManager()->GetActors())
            if (auto* e = dynamic_cast<Enemy*>(a))
                field.push_back(e);
        ASSERT_EQ(field.size(), 4u);
        searcher = field[0];
        for (Enemy* e : field)
            e->TransitionToState("idle");
    }
    /// Puts a runner's body somewhere on the course (no frame runs in between).
    static void Put(Actor& a, float x, float z) { a.GetModel()->node()->SetPosition({x, 0.0f, z}); }

    matchtest::MatchWorld world;
    Player* player = nullptr;
    std::vector<Enemy*> field;
    Enemy* searcher = nullptr;
};

// The whole test runs without a frame, so each search sees exactly the positions set just before
// it.
TEST_F(TargetSearchTest, NearestRunnerLevelWithOrAheadWithinReachIsChosen) {
    Put(*player, 0.0f, -3.0f);  // behind the start line: never a candidate
    Put(*searcher, 0.0f, 20.0f);
    Put(*field[1], 3.0f, 24.0f);  // 5 away, ahead
    Put(*field[2], 0.0f, 23.0f);  // 3 away, ahead: the nearest
    Put(*field[3], 0.0f, 19.0f);  // 1 away but behind
    EXPECT_TRUE(searcher->SearchTarget());
    EXPECT_EQ(searcher->GetCurrentTarget(), field[2]);

    Put(*field[2], 0.0f, 26.6f);  // 6.6 away: beyond the start distance
    EXPECT_TRUE(searcher->SearchTarget());
    EXPECT_EQ(searcher->GetCurrentTarget(), field[1]);

    // This spot is also 3 to the side and 4 ahead, so both candidates are exactly 5 away.
    Put(*field[2], -3.0f, 24.0f);  // as near as field[1]: the later one wins a tie
    EXPECT_TRUE(searcher->SearchTarget());
    EXPECT_EQ(searcher->GetCurrentTarget(), field[2]);

    Put(*field[1], 3.0f, 20.0f);  // level with the searcher counts as ahead
    EXPECT_TRUE(searcher->SearchTarget());
    EXPECT_EQ(searcher->GetCurrentTarget(), field[1]);

    // Falling runners are not targetable. The remaining enemy is behind the searcher and the
    // player behind the start line, so nobody is left, and the failed search must also clear the
    // earlier target.
    field[1]->TransitionToState("fall");
    field[2]->TransitionToState("fall");
    EXPECT_FALSE(searcher->SearchTarget());  // the leader finds nobody
    EXPECT_EQ(searcher->GetCurrentTarget(), nullptr);
}

TEST_F(TargetSearchTest, ForcedPickTakesThePlayerWhateverItsStateAndTheChaseDropsItAtOnce) {
    Put(*player, 0.0f, -3.0f);  // not targetable
    Put(*searcher, 0.0f, 20.0f);
    // At 40 units this runner is too far away to be chosen itself, but a targetable runner ahead
    // has to exist before the chance of following the player is rolled.
    Put(*field[1], 0.0f, 60.0f);  // a candidate, however far
    searcher->forceFollowPlayerChance = 1.0f;
    EXPECT_TRUE(searcher->SearchTarget());
    EXPECT_EQ(searcher->GetCurrentTarget(), player);

    // The forced pick skips the test of whether the player can be targeted, but the chase applies
    // it. The player is behind the start line and also 23 units away, so the first frame ends the
    // chase.
    searcher->TransitionToState("chase");
    world.engine.Frame();
    EXPECT_TRUE(searcher->IsInState("onward"));
    EXPECT_EQ(searcher->GetCurrentTarget(), nullptr);

    // Without a targetable candidate there is no roll at all.
    for (Enemy* e : field)
        if (e != searcher)
            e->TransitionToState("fall");
    // The chance of following the player is still 1, so a failed search shows that the roll was
    // never made.
    EXPECT_FALSE(searcher->SearchTarget());
}

}  // namespace
