/*
 * Checks how routines start, wait, nest, join and stop. The fixture builds an engine whose frame
 * is fixed at 0.1 s and a host component whose coroutines append to a log; a test starts them,
 * steps frames and compares the log, so the order of entries shows when a body resumed. A started
 * body runs at once up to its first wait, and waits on frames or time resume as frames are
 * stepped. Several tests also read the engine's running count, to see that a stopped or finished
 * routine leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/FramePool.h"
#include "platform/core/Log.h"

namespace {

class Host : public sf::Component {
public:
    SF_COMPONENT(Host)
    std::vector<std::string> log;

    sf::Routine Steps() {
        log.push_back("begin");
        co_await sf::NextFrame{};
        log.push_back("after-frame");
        // Counted from the frame that logged after-frame: at 0.1 s a frame it ends five frames
        // later, the sixth after the start.
        co_await sf::WaitForSeconds(0.5f);
        log.push_back("after-wait");
    }
    sf::Routine Inner(std::string name) {
        log.push_back(name + "-in");
        co_await sf::NextFrame{};
        log.push_back(name + "-out");
    }
    sf::Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner("a");
        co_await Inner("b");
        log.push_back("outer-end");
    }
    sf::Routine Immediate() {
        log.push_back("immediate");
        co_return;
    }
    sf::Routine OuterOfImmediate() {
        co_await Immediate();
        log.push_back("continued");
        co_await sf::NextFrame{};
        log.push_back("done");
    }
    sf::Routine Forever(std::string name) {
        for (;;) {
            co_await sf::NextFrame{};
            log.push_back(name);
        }
    }
    sf::Routine Joiner(sf::RoutineHandle other) {
        // Waits until other ends, by itself or by StopRoutine; an empty handle lets the body go
        // straight on.
        co_await other;
        log.push_back("joined");
    }
    sf::Routine StopSelf() {
        // Gives the test time to store the handle in self, which is still empty while StartRoutine
        // runs the first part.
        co_await sf::NextFrame{};
        log.push_back("before");
        // Stopping a routine that is executing does not cut it short; the next co_await is where
        // it ends.
        StopRoutine(self);
        log.push_back("still-until-wait");
        co_await sf::NextFrame{};
        log.push_back("never");
    }
    sf::Routine DeactivateOwnNode() {
        co_await sf::NextFrame{};
        node()->SetActive(false);
        co_await sf::NextFrame{};
        log.push_back("never");
    }
    sf::RoutineHandle self;
};

struct RoutineTest : ::testing::Test {
    sf::Engine engine{sftest::Deterministic(0.1f)};
    Host* host = engine.CreateNode("host")->AddComponent<Host>();
    using V = std::vector<std::string>;
};

TEST_F(RoutineTest, BodyRunsAtOnceThenEachWaitInTurn) {
    sf::RoutineHandle h = host->StartRoutine(host->Steps());
    EXPECT_EQ(host->log, (V{"begin"}));
    EXPECT_TRUE(host->IsRoutineRunning(h));
    engine.Frame();
    EXPECT_EQ(host->log, (V{"begin", "after-frame"}));
    engine.RunFrames(4);  // 0.4 s of the 0.5 s wait
    EXPECT_EQ(host->log.size(), 2u);
    engine.Frame();
    EXPECT_EQ(host->log.back(), "after-wait");
    EXPECT_FALSE(host->IsRoutineRunning(h));
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
    // Half speed turns each 0.1 s frame into 0.05 s of scaled time, so the 0.5 s wait takes ten
    // frames instead of five.
    engine.SetTimeScale(0.5f);
    host->StartRoutine(host->Steps());
    engine.Frame();       // after-frame, wait starts
    engine.RunFrames(9);  // 0.45 scaled seconds
    EXPECT_EQ(host->log.size(), 2u);
    engine.Frame();
    EXPECT_EQ(host->log.back(), "after-wait");
}

TEST_F(RoutineTest, SettingTheClockLeavesEveryWaitAsLongAsItHadLeft) {
    host->StartRoutine(host->Steps());
    host->StartRoutine(host->Forever("tick"));
    engine.Frame();  // after-frame: the 0.5 s wait starts; one tick
    engine.Frame();  // 0.1 s of it
    // A replay picks the clock up where its recording stood, far from here.
    engine.SetClockReading({1000.25, 1010.5, 9000});
    EXPECT_DOUBLE_EQ(engine.time(), 1000.25);
    EXPECT_DOUBLE_EQ(engine.unscaledTime(), 1010.5);
    EXPECT_EQ(engine.frameCount(), 9000u);
    engine.Frame();  // the next frame still resumes the frame wait
    EXPECT_EQ(host->log, (V{"begin", "after-frame", "tick", "tick", "tick"}));
    engine.RunFrames(2);  // 0.4 s of the 0.5 s
    // If the wait had kept its old end time, the jump to 1000.25 would have ended it on the frame
    // after the clock was set.
    EXPECT_NE(host->log.back(), "after-wait");
    engine.Frame();
    // Both routines run in this frame: the timed wait ends first, then the tick is logged, so
    // after-wait is second from last.
    EXPECT_EQ(host->log[host->log.size() - 2], "after-wait");
    // 9000 as set, then 1 + 2 + 1 frames.
    EXPECT_EQ(engine.frameCount(), 9004u);
}

TEST_F(RoutineTest, NestedRoutinesRunInSequence) {
    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->log, (V{"outer-begin", "a-in"}));
    engine.Frame();
    // a-out and b-in share one frame: the end of the first Inner resumes Outer at once, which
    // starts the second.
    EXPECT_EQ(host->log, (V{"outer-begin", "a-in", "a-out", "b-in"}));
    engine.Frame();
    EXPECT_EQ(host->log.back(), "outer-end");
}

TEST_F(RoutineTest, NestedRoutineThatEndsAtOnceContinuesWithoutWaiting) {
    host->StartRoutine(host->OuterOfImmediate());
    EXPECT_EQ(host->log, (V{"immediate", "continued"}));
    engine.Frame();
    EXPECT_EQ(host->log.back(), "done");
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StoppingByHandleStopsNestedRoutinesToo) {
    sf::RoutineHandle h = host->StartRoutine(host->Outer());
    host->StopRoutine(h);
    // StopRoutine also leaves the handle testing false.
    EXPECT_FALSE(h);
    engine.RunFrames(3);
    EXPECT_EQ(host->log, (V{"outer-begin", "a-in"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    host->self = host->StartRoutine(host->StopSelf());
    engine.RunFrames(3);
    EXPECT_EQ(host->log, (V{"before", "still-until-wait"}));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsAllItsRoutinesSilently) {
    host->StartRoutine(host->Forever("x"));
    host->StartRoutine(host->Outer());
    engine.Frame();
    host->node()->SetActive(false);
    host->log.clear();
    // Turning the node on again must not revive routines that its deactivation stopped.
    host->node()->SetActive(true);
    engine.RunFrames(3);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnNodeIsStopped) {
    host->StartRoutine(host->DeactivateOwnNode());
    engine.RunFrames(3);
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveNodeStartsNothing) {
    host->node()->SetActive(false);
    sf::LogCapture capture;
    EXPECT_FALSE(host->StartRoutine(host->Steps()));
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(capture.Contains("inactive", sf::LogLevel::Warning));
}

TEST_F(RoutineTest, WaitingForAnotherRoutineResumesAtItsEnd) {
    sf::RoutineHandle steps = host->StartRoutine(host->Steps());
    host->StartRoutine(host->Joiner(steps));
    engine.RunFrames(5);
    EXPECT_EQ(host->log.back(), "after-frame");
    // Sixth frame: Steps ends and the joiner resumes in that same frame.
    engine.Frame();
    EXPECT_EQ(host->log, (V{"begin", "after-frame", "after-wait", "joined"}));
}

TEST_F(RoutineTest, WaitingForAStoppedOrFinishedRoutine) {
    sf::RoutineHandle forever = host->StartRoutine(host->Forever("f"));
    host->StartRoutine(host->Joiner(forever));
    engine.Frame();
    host->StopRoutine(forever);
    // The joiner resumes during StopRoutine, with no frame in between.
    EXPECT_EQ(host->log.back(), "joined");
    host->log.clear();
    host->StartRoutine(host->Joiner(sf::RoutineHandle{}));  // nothing to wait for
    EXPECT_EQ(host->log, (V{"joined"}));
}

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutines) {
    host->StartRoutine(host->Forever("x"));
    engine.Destroy(host);
    // host must not be used from here on; only the engine's count is read.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWaited) {
    host->StartRoutine(host->Forever("1"));
    host->StartRoutine(host->Forever("2"));
    host->StartRoutine(host->Forever("3"));
    engine.RunFrames(2);
    EXPECT_EQ(host->log, (V{"1", "2", "3", "1", "2", "3"}));
}

TEST_F(RoutineTest, FramesAreReusedFromThePool) {
    host->StartRoutine(host->Outer());
    engine.RunFrames(3);
    // Baseline taken once the first Outer has ended, after two of the three frames; the second run
    // must come back to exactly this count.
    const size_t outstanding = sf::FramePool::Outstanding();
    host->StartRoutine(host->Outer());
    EXPECT_GT(sf::FramePool::Outstanding(), outstanding);
    engine.RunFrames(3);
    EXPECT_EQ(sf::FramePool::Outstanding(), outstanding);
}

}  // namespace
