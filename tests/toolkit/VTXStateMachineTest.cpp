/*
 * Checks the order in which a state machine calls the hooks of its states. The states write to one
 * shared journal, so a test drives the machine and compares the exact sequence across them.
 * ManualUpdate updates the current state, asks whichever state is current after that whether it
 * wants to move, and makes at most one such move. The machine works on pointers to states the
 * tests own, so a state must outlive its use there.
 */
#include "toolkit/VTXStateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace {

using Veltrix::IVTXState;
using Veltrix::VTXStateMachine;

// A state that writes its hooks into a shared journal as "<id>.<hook>".
class JournalState : public IVTXState {
public:
    // Keeps a reference to the journal and not a copy, so the journal must outlive the state.
    JournalState(std::string id, std::vector<std::string>& journal)
        : id_(std::move(id)), journal_(journal) {}

    const std::string& id() const override { return id_; }
    void OnEnter() override {
        journal_.push_back(id_ + ".enter");
        // Runs after the journal entry is written, so a transition made inside the callback
        // appears behind this state's "enter".
        if (onEnter)
            onEnter();
    }
    void OnExit() override { journal_.push_back(id_ + ".exit"); }
    void OnUpdate() override {
        journal_.push_back(id_ + ".update");
        if (onUpdate)
            onUpdate();
    }
    void OnLateUpdate() override { journal_.push_back(id_ + ".late"); }
    void OnFixedUpdate() override { journal_.push_back(id_ + ".fixed"); }
    bool IsTransition(std::string& id) override {
        journal_.push_back(id_ + ".ask");
        // The id is written even when there is nowhere to go, so the caller must go by the return
        // value.
        id = next;
        return !next.empty();
    }

    std::string next;  // the state asked for after each update; empty = stay
    std::function<void()> onEnter;
    std::function<void()> onUpdate;

private:
    std::string id_;
    std::vector<std::string>& journal_;
};

class StateMachineTest : public ::testing::Test {
protected:
    // Declared ahead of the states, which bind a reference to it when they are constructed.
    std::vector<std::string> journal;
    JournalState idle{"idle", journal};
    JournalState run{"run", journal};
    JournalState fall{"fall", journal};
    VTXStateMachine machine;

    // Registers the states without entering one, so current() is null until a test makes the first
    // transition.
    void SetUp() override {
        machine.Add(&idle);
        machine.Add(&run);
        machine.Add(&fall);
    }
    // Empties the journal while returning it, so the next check sees just the calls made since.
    // Tests also call it to drop the entries of their setup.
    std::vector<std::string> Take() {
        std::vector<std::string> j;
        j.swap(journal);
        return j;
    }
};

using Journal = std::vector<std::string>;

TEST_F(StateMachineTest, SameObjectIsAddedOnceButEqualIdsAreKeptAndFirstWins) {
    // The same pointer again is ignored, while a different object with the same id is kept: 3 + 1
    // = 4 states. Get then returns the one added first.
    machine.Add(&idle);
    JournalState otherIdle{"idle", journal};
    machine.Add(&otherIdle);
    ASSERT_EQ(machine.states().size(), 4u);
    EXPECT_EQ(machine.states()[0], &idle);
    EXPECT_EQ(machine.Get("idle"), &idle);
    EXPECT_EQ(machine.Get("Idle"), nullptr);  // case-sensitive
    EXPECT_EQ(machine.Get("missing"), nullptr);
}

TEST_F(StateMachineTest, NeverTransitionedMachineDoesNothing) {
    machine.ManualUpdate();
    machine.ManualLateUpdate();
    machine.ManualFixedUpdate();
    EXPECT_EQ(machine.current(), nullptr);
    EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, TransitionExitsThenEnters) {
    machine.TransitionToState("idle");
    machine.TransitionToState("run");
    EXPECT_EQ(Take(), (Journal{"idle.enter", "idle.exit", "run.enter"}));
    EXPECT_EQ(machine.current(), &run);
}

TEST_F(StateMachineTest, TransitionToCurrentStateExitsAndEntersAgain) {
    machine.TransitionToState("run");
    Take();
    // Asking for the current state is a restart and not a no-op, so the exit and enter hooks both
    // run.
    machine.TransitionToState("run");
    EXPECT_EQ(Take(), (Journal{"run.exit", "run.enter"}));
    EXPECT_EQ(machine.current(), &run);
}

TEST_F(StateMachineTest, UpdateAsksCurrentStateAndTakesOneTransition) {
    machine.TransitionToState("idle");
    idle.next = "run";
    run.next = "fall";  // must wait for the next update
    Take();
    // "run" is entered but not asked in this call, although it already wants to go to "fall". This
    // stops a chain of willing states from racing through in a single update.
    machine.ManualUpdate();
    EXPECT_EQ(Take(), (Journal{"idle.update", "idle.ask", "idle.exit", "run.enter"}));
    machine.ManualUpdate();
    EXPECT_EQ(Take(), (Journal{"run.update", "run.ask", "run.exit", "fall.enter"}));
}

TEST_F(StateMachineTest, StateSwitchedDuringUpdateIsAskedInTheSameCall) {
    machine.TransitionToState("idle");
    idle.onUpdate = [&] { machine.TransitionToState("run"); };
    idle.next = "idle";  // must not be asked: it is no longer current
    run.next = "fall";
    Take();
    // The machine must look up the current state again after the update hook. Holding on to the
    // old one would ask "idle", which has already been left.
    machine.ManualUpdate();
    EXPECT_EQ(Take(), (Journal{"idle.update", "idle.exit", "run.enter", "run.ask", "run.exit",
                               "fall.enter"}));
    EXPECT_EQ(machine.current(), &fall);
}

TEST_F(StateMachineTest, NestedTransitionFromEnterEndsInTheStateChosenLast) {
    // For this to work, "run" must already be current when its enter hook is called; otherwise the
    // inner transition would exit "idle" a second time. The outer call must not set the current
    // state again afterwards, or it would undo the move to "fall".
    run.onEnter = [&] { machine.TransitionToState("fall"); };
    machine.TransitionToState("idle");
    Take();
    machine.TransitionToState("run");
    EXPECT_EQ(Take(), (Journal{"idle.exit", "run.enter", "run.exit", "fall.enter"}));
    EXPECT_EQ(machine.current(), &fall);
}

TEST_F(StateMachineTest, LateAndFixedUpdatesDriveOnlyTheCurrentStateWithoutTransitions) {
    machine.TransitionToState("idle");
    // Gives "idle" a wish to leave, so an ask from either call below would show up as a
    // transition.
    idle.next = "run";
    Take();
    machine.ManualLateUpdate();
    machine.ManualFixedUpdate();
    EXPECT_EQ(Take(), (Journal{"idle.late", "idle.fixed"}));
    EXPECT_EQ(machine.current(), &idle);
}

TEST_F(StateMachineTest, RemoveAndClearLeaveCurrentAlone) {
    machine.TransitionToState("run");
    // Takes the state out of the list but not out of use. The machine goes on calling it, so a
    // removed state must stay alive while it is current.
    machine.Remove(&run);
    EXPECT_EQ(machine.Get("run"), nullptr);
    EXPECT_EQ(machine.current(), &run);
    machine.Clear();
    EXPECT_TRUE(machine.states().empty());
    EXPECT_EQ(machine.current(), &run);
    machine.ManualUpdate();  // still driven
    EXPECT_EQ(journal.back(), "run.ask");
}

TEST_F(StateMachineTest, UnknownIdIsRefusedWithAWarningAndKeepsTheCurrentState) {
    machine.TransitionToState("idle");
    Take();
    sf::LogCapture log;
    // The lookup has to come before the exit hook, or a mistyped id would leave the machine with a
    // state already exited.
    machine.TransitionToState("nowhere");
    EXPECT_TRUE(journal.empty());  // not even exited
    EXPECT_EQ(machine.current(), &idle);
    EXPECT_TRUE(log.Contains("nowhere", sf::LogLevel::Warning));
}

TEST(StateMachineConstructionTest, AdoptsTheGivenListAndEntersTheInitialState) {
    std::vector<std::string> journal;
    JournalState idle{"idle", journal};
    JournalState run{"run", journal};
    // The constructor enters the initial state by id, so the list must hold that state before the
    // machine is made.
    auto list = std::make_shared<VTXStateMachine::StateList>(VTXStateMachine::StateList{&idle});

    VTXStateMachine machine(list, "idle");
    EXPECT_EQ(machine.current(), &idle);
    EXPECT_EQ(journal, (Journal{"idle.enter"}));

    list->push_back(&run);  // the same list object, not a copy
    EXPECT_EQ(machine.Get("run"), &run);
    // Already in the shared list through the push above, so Add finds the object there and the
    // size stays at 2.
    machine.Add(&run);
    EXPECT_EQ(list->size(), 2u);
}

}  // namespace
