/*
 * Pins down the order in which the engine calls component hooks, resumes routines and runs its
 * systems within a frame. A probe component and a probe system write a word into one shared
 * journal from each of their hooks, and the tests run frames and compare the words in order.
 * Taking the journal also empties it, so every comparison covers just the time since the one
 * before. The tests of frame time read the engine's clock values instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"

namespace {

// Shared by everything in the file and not tied to one engine, so the tests that compare it clear
// it first; words left by an earlier test would otherwise come first.
std::vector<std::string> journal;

class Probe : public sf::Component {
public:
    SF_COMPONENT(Probe)
    void Awake() override { journal.push_back("awake"); }
    void OnEnable() override { journal.push_back("enable"); }
    void Start() override {
        journal.push_back("start");
        // The routines are started in Start and wait before they write, so starting them leaves no
        // word. The end-of-frame one already reports in that same frame, the other two from the
        // next frame on.
        StartRoutine(Frames());
        StartRoutine(Ends());
        StartRoutine(Fixed());
    }
    void FixedUpdate() override { journal.push_back("fixed"); }
    void Update() override { journal.push_back("update"); }
    void LateUpdate() override { journal.push_back("late"); }
    void OnDisable() override { journal.push_back("disable"); }
    void OnDestroy() override { journal.push_back("destroy"); }

    sf::Routine Frames() {
        // The loop has no exit of its own: the routine lasts until the engine stops it, which
        // deactivating the node does.
        for (;;) {
            co_await sf::NextFrame{};
            journal.push_back("r-frame");
        }
    }
    sf::Routine Ends() {
        for (;;) {
            co_await sf::EndOfFrame{};
            journal.push_back("r-end");
        }
    }
    sf::Routine Fixed() {
        for (;;) {
            co_await sf::NextFixedStep{};
            journal.push_back("r-fixed");
        }
    }
};

class SystemProbe : public sf::EngineSystem {
public:
    void PollInput() override { journal.push_back("input"); }
    void FixedStep(float) override { journal.push_back("physics"); }
    void Animate(float) override { journal.push_back("animate"); }
    void Draw() override { journal.push_back("draw"); }
    void EndFrame() override { journal.push_back("endframe"); }
};

// Swapping with an empty list hands over the words and clears the journal in one step.
std::vector<std::string> Take() {
    std::vector<std::string> j;
    j.swap(journal);
    return j;
}

// For tests whose expectations should not hang on how many fixed steps fall into a frame. Only
// "fixed" is dropped; an "r-fixed" stays in and would give away a routine that should have been
// stopped.
std::vector<std::string> TakeWithoutFixed() {
    std::vector<std::string> j = Take();
    std::erase(j, std::string("fixed"));
    return j;
}

using V = std::vector<std::string>;

TEST(FrameOrder, HooksRoutinesAndSystemsRunInFrameOrder) {
    journal.clear();
    // 0.03 s frames: the first frame has one fixed step, the second two (0.01 + 0.03 = 0.04).
    sf::Engine engine(sftest::Deterministic(0.03f));
    engine.AddSystem<SystemProbe>();
    engine.CreateNode("probe")->AddComponent<Probe>();
    EXPECT_EQ(Take(), (V{"awake", "enable"}));

    engine.Frame();
    // The component has not started yet in the fixed step, so no "fixed" for it.
    EXPECT_EQ(Take(), (V{"input", "physics", "start", "update", "animate", "late", "r-end",
                         "endframe"}));

    engine.Frame();
    // The two fixed steps run as whole rounds, component, routine, then system, before the one
    // update.
    EXPECT_EQ(Take(), (V{"input", "fixed", "r-fixed", "physics", "fixed", "r-fixed", "physics",
                         "update", "r-frame", "animate", "late", "r-end", "endframe"}));
}

TEST(FrameOrder, FrameWithoutFixedStepAndDrawingWhenNotHeadless) {
    journal.clear();
    sf::EngineSettings s = sftest::Deterministic(0.01f);
    // With drawing on, "draw" has its place after "late" and before the end-of-frame routines.
    s.headless = false;
    sf::Engine engine(s);
    engine.AddSystem<SystemProbe>();
    engine.CreateNode("probe")->AddComponent<Probe>();
    engine.Frame();  // 0.01: no fixed step
    // Throws away the first frame, whose words include the start of the component.
    Take();
    engine.Frame();  // 0.02: one
    engine.Frame();  // 0.03: none
    EXPECT_EQ(Take(), (V{"input", "fixed", "r-fixed", "physics", "update", "r-frame", "animate",
                         "late", "draw", "r-end", "endframe",  //
                         "input", "update", "r-frame", "animate", "late", "draw", "r-end",
                         "endframe"}));
}

TEST(FrameOrder, DeactivationAndDestructionHooks) {
    journal.clear();
    sf::Engine engine(sftest::Deterministic());
    sf::Node* n = engine.CreateNode("probe");
    n->SetActive(false);
    n->AddComponent<Probe>();
    EXPECT_TRUE(Take().empty());  // creation hook waits for the first activation
    n->SetActive(true);
    EXPECT_EQ(Take(), (V{"awake", "enable"}));
    engine.Frame();
    Take();
    n->SetActive(false);
    engine.Frame();  // nothing runs, routines were stopped
    // Compared in full: after "disable" not even a fixed update may appear.
    EXPECT_EQ(Take(), (V{"disable"}));
    n->SetActive(true);
    engine.Frame();
    // Start does not run twice; the routines stay stopped.
    EXPECT_EQ(TakeWithoutFixed(), (V{"enable", "update", "late"}));
    engine.Destroy(n);
    EXPECT_TRUE(Take().empty());  // deferred
    // The destroyed node still gets its update and late update in this frame and goes only after
    // them, with "disable" before "destroy".
    engine.Frame();
    EXPECT_EQ(TakeWithoutFixed(), (V{"update", "late", "disable", "destroy"}));
}

TEST(FrameOrder, FrameTimeIsClampedAndScaled) {
    sf::Engine engine(sftest::Deterministic());
    engine.Step(2.0f);
    // A step of 2 s is held to a third of a second, so a long stall cannot make the game jump.
    EXPECT_FLOAT_EQ(engine.deltaTime(), 1.0f / 3.0f);
    engine.SetTimeScale(0.5f);
    engine.Step(0.1f);
    EXPECT_FLOAT_EQ(engine.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine.unscaledDeltaTime(), 0.1f);
    // Game time adds up the clamped and scaled steps: 1/3, then 0.1 * 0.5 = 0.05.
    EXPECT_NEAR(engine.time(), 1.0 / 3.0 + 0.05, 1e-6);
}

class FixedTimeProbe : public sf::Component {
public:
    SF_COMPONENT(FixedTimeProbe)
    void FixedUpdate() override { seen = engine().deltaTime(); }
    float seen = 0;
};

TEST(FrameOrder, DeltaTimeInsideFixedStepIsTheStepLength) {
    sf::Engine engine(sftest::Deterministic(0.05f));
    auto* p = engine.CreateNode("n")->AddComponent<FixedTimeProbe>();
    // Two frames are needed: in the first one the component has not started when the fixed steps
    // run, so seen would still be 0.
    engine.RunFrames(2);
    // Inside the hook deltaTime is the step of 0.02; once the frame is over it is the frame's 0.05
    // again.
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(engine.deltaTime(), 0.05f);
}

TEST(FrameOrder, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : sf::Component {
        SF_COMPONENT(Spawner)
        void Update() override {
            // The check keeps it to one child, however many frames run.
            if (!spawned) spawned = engine().CreateNode("child")->AddComponent<Probe>();
        }
        Probe* spawned = nullptr;
    };
    journal.clear();
    sf::Engine engine(sftest::Deterministic());
    engine.CreateNode("spawner")->AddComponent<Spawner>();
    engine.Frame();
    // Awake and OnEnable run while the component is being added, in the middle of the spawner's
    // update; Start waits for the next frame.
    EXPECT_EQ(Take(), (V{"awake", "enable"}));  // no update in the frame it was made
    engine.Frame();
    const V j = Take();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "start");
}

}  // namespace
