/*
 * Checks the runners' state machines from outside: which states each AI class holds, how one state
 * hands over to the next, and what freezing does. A typical test makes a runner in a RunnerWorld,
 * places it, forces a state by id with TransitionToState, then steps frames and reads the runner
 * back. Forcing the state lets a case start exactly where it needs to. Make turns a runner class
 * into a Factory, so a table can put several classes through the same assertions.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runners/ActorTestWorld.h"
#include "runners/AttackSkillEnemy.h"
#include "runners/Enemy.h"
#include "runners/SprintSkillEnemy.h"
#include "runners/states/ChaseState.h"
#include "runners/states/OnwardState.h"
#include "runners/states/SkillChaseState.h"
#include "runners/states/SkillOnwardState.h"

namespace {

using runnertest::CountingSkill;
using runnertest::RunnerWorld;
using Ids = std::vector<std::string>;

/// Makes a runner of one AI class in the world, with the given skill.
using Factory = std::function<Enemy*(RunnerWorld&, Skill*)>;
// The class is fixed at compile time but hidden behind Factory, so one array can hold makers of
// different classes. T must derive from Enemy, because the lambda's result converts to Enemy*.
template <class T>
Factory Make() {
    return [](RunnerWorld& w, Skill* skill) { return w.MakeRunner<T>(skill); };
}

// Keeps the machine's own order, so comparing the result with a list checks order, count and
// repeats at once.
Ids StateIds(const Actor& runner) {
    Ids ids;
    for (const Veltrix::IVTXState* s : runner.GetStateMachine()->states())
        ids.push_back(s->id());
    return ids;
}

class StateTest : public ::testing::Test {
protected:
    RunnerWorld world;
    // An alias into world, so it has to stay declared after it: members are initialised in
    // declaration order.
    sf::Engine& engine = world.engine;
};

TEST_F(StateTest, EachAiClassHoldsItsStatesInOrder) {
    struct Case {
        const char* name;
        Factory make;
        Ids ids;
        bool skillChase;
        bool skillOnward;
    };
    const Case cases[] = {
        {"Enemy",
         Make<Enemy>(),
         {"attack", "fall", "emerge", "death", "goal", "idle", "chase", "onward", "standup"},
         false,
         false},
        {"AttackSkillEnemy",
         Make<AttackSkillEnemy>(),
         {"idle", "chase", "onward", "attack", "fall", "standup", "goal", "emerge", "death",
          "skill"},
         true,
         false},
        {"SprintSkillEnemy",
         Make<SprintSkillEnemy>(),
         {"idle", "chase", "onward", "attack", "fall", "standup", "goal", "emerge", "death",
          "skill"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null skill is enough here, because the case inspects the states without entering one.
        Enemy* runner = c.make(world, nullptr);
        EXPECT_EQ(StateIds(*runner), c.ids);
        const auto* machine = runner->GetStateMachine();
        EXPECT_EQ(machine->current(), nullptr);  // nothing runs before the first Emerge
        EXPECT_EQ(dynamic_cast<SkillChaseState*>(machine->Get("chase")) != nullptr, c.skillChase);
        // This cast must succeed for every class, so a skill variant has to remain a kind of
        // ChaseState. For AttackSkillEnemy both casts succeed; for the other two just this one
        // does.
        EXPECT_NE(dynamic_cast<ChaseState*>(machine->Get("chase")), nullptr);
        EXPECT_EQ(dynamic_cast<SkillOnwardState*>(machine->Get("onward")) != nullptr,
                  c.skillOnward);
        EXPECT_NE(dynamic_cast<OnwardState*>(machine->Get("onward")), nullptr);
    }
}

TEST_F(StateTest, ClipEndsAndFinishedActionsTakeAiRunnersOn) {
    struct Case {
        const char* from;
        const char* to;
        bool byFinishedAction;  // else the end of the state's clip
    };
    const Case steps[] = {
        {"fall", "standup", false},
        {"standup", "onward", false},
        {"attack", "onward", false},
        {"skill", "onward", true},
    };
    struct Class {
        const char* name;
        Factory make;
        bool hasSkill;
    };
    const Class classes[] = {{"Enemy", Make<Enemy>(), false},
                             {"AttackSkillEnemy", Make<AttackSkillEnemy>(), true},
                             {"SprintSkillEnemy", Make<SprintSkillEnemy>(), true}};
    for (const Class& k : classes) {
        for (const Case& c : steps) {
            // The plain Enemy has no "skill" state, so it runs three steps and the other two
            // classes four each, 11 runs in all.
            if (std::string(c.from) == "skill" && !k.hasSkill)
                continue;
            SCOPED_TRACE(std::string(k.name) + " from " + c.from);
            CountingSkill skill;
            Enemy* runner = k.make(world, &skill);
            RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
            runner->TransitionToState(c.from);
            if (c.byFinishedAction) {
                // The runner must still be in the state after two frames, so the change that
                // follows can be put down to OnFinishAction and not to a clip running out.
                engine.RunFrames(2);
                EXPECT_TRUE(runner->IsInState(c.from));
                runner->OnFinishAction();
            } else {
                // Steps the engine until the state is left, for at most 2 s. The check below then
                // sees the state that came directly after it.
                EXPECT_TRUE(world.RunUntil([&] { return !runner->IsInState(c.from); }, 2.0f));
            }
            EXPECT_TRUE(runner->IsInState(c.to)) << runner->GetCurrentStateId();
            // Every exit turns root motion off; only the stand-up turns it on again.
            EXPECT_EQ(runner->GetAnimator()->applyRootMotion, std::string(c.to) == "standup");
        }
    }
}

TEST_F(StateTest, FrozenEntryHoldsThePoseOnlyInStatesThatHonourTheFlag) {
    struct Case {
        const char* state;
        bool honoursFrozen;
    };
    const Case cases[] = {
        {"idle", true},    {"standup", true}, {"onward", true}, {"chase", true}, {"fall", false},
        {"attack", false}, {"skill", false},  {"death", false}, {"goal", false},
    };
    for (const Case& c : cases) {
        for (bool frozen : {true, false}) {
            SCOPED_TRACE(std::string(c.state) + (frozen ? " frozen" : " thawed"));
            CountingSkill skill;
            AttackSkillEnemy* runner = world.MakeRunner<AttackSkillEnemy>(&skill);
            RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
            // The flag is set before the transition because the test is about what entering a
            // state does with it.
            runner->Freeze(frozen);
            runner->TransitionToState(c.state);
            // Both conditions are needed for a stopped animator: "idle" frozen gives 0, while
            // "idle" thawed and "fall" frozen both give 1.
            const float expected = frozen && c.honoursFrozen ? 0.0f : 1.0f;
            EXPECT_EQ(runner->GetAnimator()->speed, expected);
            engine.RunFrames(3);
            if (expected == 0.0f) {
                EXPECT_EQ(runner->GetAnimator()->GetTime(), 0.0f);  // the first pose holds
            } else {
                // Three frames must move the clip on, which shows that the speed really drives the
                // animation and is not just a stored number.
                EXPECT_GT(runner->GetAnimator()->GetTime(), 0.0f);
            }
        }
    }
}

TEST_F(StateTest, SkillStateUsesTheSkillAndTellsItWhenLeft) {
    CountingSkill skill;
    AttackSkillEnemy* runner = world.MakeRunner<AttackSkillEnemy>(&skill);
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 5.0f});
    runner->TransitionToState("skill");
    // No frame has run since the transition, so the skill is used on entry and not in a later
    // update.
    EXPECT_EQ(skill.uses, 1);
    EXPECT_TRUE(runner->GetAnimator()->applyRootMotion);
    runner->OnFinishAction();
    // The exit is likewise counted inside OnFinishAction, as the runner leaves for "onward".
    EXPECT_EQ(skill.exits, 1);
    EXPECT_TRUE(runner->IsInState("onward"));
}

TEST_F(StateTest, OnwardHeadsForItsGoalPointAndFinishesAfterUnfrozenTimeInTheRegion) {
    Enemy* runner = world.MakeRunner<Enemy>(nullptr);
    // Keeps a chance-driven chase from pulling the runner out of "onward" while the test measures
    // time there.
    runner->chaseChance = 0.0f;
    // Starts 12 units short of the far edge at z = 105, so the run to the goal region is brief.
    RunnerWorld::Place(*runner, {0.0f, 0.0f, 93.0f});
    runner->TransitionToState("onward");
    // The cast relies on the transition just made. The pointer stays on the live state object, so
    // its getters can be read again later for current values.
    auto* onward = static_cast<const OnwardState*>(runner->GetStateMachine()->current());
    const glm::vec3 point = onward->GetGoalPoint();
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.z, 105.0f);  // the far edge
    EXPECT_LE(std::abs(point.x), 5.0f);
    // The time is drawn at random, so the test reads the drawn value and checks its range instead
    // of expecting one number.
    const float checkTime = onward->GetRandomGoalCheckTime();
    EXPECT_GE(checkTime, 0.15f);
    EXPECT_LE(checkTime, 0.55f);

    ASSERT_TRUE(world.RunUntil([&] { return runner->IsGoal(); }, 2.0f));
    EXPECT_GT(runner->GetForward().z, 0.9f);
    // Frozen time inside the region does not count.
    const float before = onward->GetCurrentGoalTime();
    // The run stops as soon as the region is reached, so no more than a frame can have been
    // counted.
    EXPECT_LE(before, RunnerWorld::kFrame);
    runner->Freeze(true);
    // Two seconds is well past the longest check time of 0.55 s. If frozen time counted, the
    // runner would have left "onward" by now.
    engine.RunFor(2.0f);
    EXPECT_TRUE(runner->IsInState("onward"));
    EXPECT_EQ(onward->GetCurrentGoalTime(), before);
    runner->Freeze(false);
    const double thawed = engine.time();
    ASSERT_TRUE(world.RunUntilState(*runner, "goal", 1.0f));
    // What remains after thawing is the check time less what was counted before. With a check time
    // of 0.40 and 0.02 counted, "goal" is due 0.38 s later, give or take two frames.
    EXPECT_NEAR(engine.time() - thawed, checkTime - before, 2 * RunnerWorld::kFrame);
}

}  // namespace
