// The engine calls each per-frame hook only on the components whose class implements it, in the
// order they were last enabled, and a component joins and leaves those lists with its life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"

namespace {

std::vector<std::string> calls;

class Plain : public sf::Component {
public:
    SF_COMPONENT(Plain)
    void Start() override {}
};

class Ticker : public sf::Component {
public:
    SF_COMPONENT(Ticker)
    void Update() override { calls.push_back(node()->name()); }
};

// A base that implements hooks, and a class below it that adds none of its own.
class Stepper : public sf::Component {
public:
    void FixedUpdate() override { calls.push_back("fixed " + node()->name()); }
    void LateUpdate() override { calls.push_back("late " + node()->name()); }
};
class Walker : public Stepper {
public:
    SF_COMPONENT(Walker)
};

// Without the macro a class cannot say which hooks it has: it gets them all.
class Unsure : public sf::Component {};

std::vector<std::string> Names(const sf::Engine& engine, sf::Hook hook) {
    std::vector<std::string> names;
    for (const sf::Component* c : engine.HookedComponents(hook))
        names.push_back(c->node()->name());
    return names;
}

using V = std::vector<std::string>;

TEST(HookLists, HoldOnlyTheComponentsWhoseClassImplementsTheHook) {
    sf::Engine engine(sftest::Deterministic());
    engine.CreateNode("plain")->AddComponent<Plain>();
    engine.CreateNode("ticker")->AddComponent<Ticker>();
    engine.CreateNode("walker")->AddComponent<Walker>();
    engine.CreateNode("unsure")->AddComponent<Unsure>();
    EXPECT_EQ(Names(engine, sf::Hook::Update), (V{"ticker", "unsure"}));
    EXPECT_EQ(Names(engine, sf::Hook::FixedUpdate), (V{"walker", "unsure"}));
    EXPECT_EQ(Names(engine, sf::Hook::LateUpdate), (V{"walker", "unsure"}));
    EXPECT_EQ(engine.liveComponentCount(), 4u);
}

TEST(HookLists, FollowEnablingDisablingDestructionAndRevivalInTheOrderOfToday) {
    calls.clear();
    sf::Engine engine(sftest::Deterministic());
    Ticker* a = engine.CreateNode("a")->AddComponent<Ticker>();
    Ticker* b = engine.CreateNode("b")->AddComponent<Ticker>();
    Ticker* c = engine.CreateNode("c")->AddComponent<Ticker>();
    Ticker* d = engine.CreateNode("d")->AddComponent<Ticker>();
    engine.Frame();
    EXPECT_EQ(calls, (V{"a", "b", "c", "d"}));

    calls.clear();
    a->SetEnabled(false);
    b->node()->SetActive(false);
    engine.Destroy(c->node());  // still called this frame, gone at its end
    EXPECT_EQ(Names(engine, sf::Hook::Update), (V{"c", "d"}));
    engine.Frame();
    EXPECT_EQ(calls, (V{"c", "d"}));
    EXPECT_EQ(Names(engine, sf::Hook::Update), (V{"d"}));

    // Back in the order they come back, behind what stayed; a revived one is called at once
    // (it has started), one never started waits for its Start.
    calls.clear();
    b->node()->SetActive(true);
    a->SetEnabled(true);
    Ticker* e = engine.CreateNode("e")->AddComponent<Ticker>();
    EXPECT_EQ(Names(engine, sf::Hook::Update), (V{"d", "b", "a", "e"}));
    engine.Frame();
    EXPECT_EQ(calls, (V{"d", "b", "a", "e"}));

    calls.clear();
    engine.DestroyImmediate(d);
    e->node()->SetActive(false);
    engine.Frame();
    EXPECT_EQ(calls, (V{"b", "a"}));
}

TEST(HookLists, AComponentEnabledDuringAPassIsCalledFromTheNextFrameOn) {
    calls.clear();
    sf::Engine engine(sftest::Deterministic(0.02f));
    Walker* first = engine.CreateNode("first")->AddComponent<Walker>();
    struct Spawner : sf::Component {
        SF_COMPONENT(Spawner)
        void FixedUpdate() override {
            if (!spawned)
                spawned = engine().CreateNode("late")->AddComponent<Walker>();
        }
        Walker* spawned = nullptr;
    };
    engine.CreateNode("spawner")->AddComponent<Spawner>();
    engine.Frame();  // nothing has started yet in the fixed step: it joins after its Start
    EXPECT_EQ(calls, (V{"late first"}));
    calls.clear();
    engine.Frame();
    EXPECT_EQ(calls, (V{"fixed first", "late first", "late late"}));
    calls.clear();
    first->SetEnabled(false);
    engine.Frame();
    EXPECT_EQ(calls, (V{"fixed late", "late late"}));
}

}  // namespace
