// Which components start, and in what order: the order they were last enabled in, never one
// that is disabled or gone by the time the start pass reaches it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"

namespace {

std::vector<std::string> starts;

class Starter : public sf::Component {
public:
    SF_COMPONENT(Starter)
    void Start() override {
        starts.push_back(node()->name());
        if (onStart)
            onStart();
    }
    std::function<void()> onStart;
};

using V = std::vector<std::string>;

Starter* Make(sf::Engine& engine, const std::string& name) {
    return engine.CreateNode(name)->AddComponent<Starter>();
}

TEST(StartOrder, FollowsTheLastEnablingAndSkipsWhatWentDeadBeforeItsFirstFrame) {
    starts.clear();
    sf::Engine engine(sftest::Deterministic());
    Starter* a = Make(engine, "a");
    Starter* b = Make(engine, "b");
    Make(engine, "c");
    Starter* d = Make(engine, "d");
    Starter* e = Make(engine, "e");
    a->SetEnabled(false);
    a->SetEnabled(true);  // now behind e
    b->node()->SetActive(false);
    d->SetEnabled(false);
    engine.DestroyImmediate(e->node());
    engine.Frame();
    EXPECT_EQ(starts, (V{"c", "a"}));

    // Revived later, they start then, in the order they came back; a started one never again.
    starts.clear();
    d->SetEnabled(true);
    b->node()->SetActive(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(starts, (V{"d", "b"}));
    engine.Frame();
    EXPECT_EQ(starts, (V{"d", "b"}));
}

TEST(StartOrder, AStartHookChangesWhatIsStillWaitingInTheSamePass) {
    starts.clear();
    sf::Engine engine(sftest::Deterministic());
    Starter* first = Make(engine, "first");
    Starter* disabled = Make(engine, "disabled");
    Starter* moved = Make(engine, "moved");
    Starter* destroyed = Make(engine, "destroyed");
    Make(engine, "last");
    first->onStart = [&] {
        disabled->SetEnabled(false);
        moved->SetEnabled(false);
        moved->SetEnabled(true);  // to the back of the pass
        engine.DestroyImmediate(destroyed);
        Make(engine, "added");  // joins the same pass
    };
    engine.Frame();
    EXPECT_EQ(starts, (V{"first", "last", "moved", "added"}));
    EXPECT_FALSE(disabled->started());
}

TEST(StartOrder, ComponentsEnabledAfterTheStartPassStartNextFrameWhateverWentBefore) {
    // The frame that enables them also kills many started ones ahead of them, so the update
    // list closes its gaps at the end of the frame: they must still start, in order.
    starts.clear();
    sf::Engine engine(sftest::Deterministic());
    std::vector<Starter*> early;
    for (int i = 0; i < 50; ++i)
        early.push_back(Make(engine, "early"));
    Starter* spawner = Make(engine, "spawner");
    engine.Frame();
    ASSERT_EQ(starts.size(), 51u);

    starts.clear();
    struct Killer : sf::Component {
        SF_COMPONENT(Killer)
        void Update() override {
            if (done)
                return;
            done = true;
            for (Starter* s : *victims)
                s->SetEnabled(false);
            for (const char* name : {"x", "y", "z"})
                Make(engine(), name);
            Make(engine(), "gone")->SetEnabled(false);
        }
        std::vector<Starter*>* victims = nullptr;
        bool done = false;
    };
    spawner->node()->AddComponent<Killer>()->victims = &early;
    engine.Frame();  // the killer starts and updates
    engine.Frame();
    EXPECT_EQ(starts, (V{"x", "y", "z"}));
}

TEST(StartOrder, APoolFilledAndEmptiedStartsInTheOrderItIsTakenFrom) {
    // Many components made live and dead before the first frame (a pool filled at load), then
    // taken back from the end.
    starts.clear();
    sf::Engine engine(sftest::Deterministic());
    std::vector<Starter*> pool;
    for (int i = 0; i < 2000; ++i) {
        pool.push_back(Make(engine, std::to_string(i)));
        pool.back()->node()->SetActive(false);
    }
    V expected;
    for (int i = 1999; i >= 1990; --i) {
        pool[i]->node()->SetActive(true);
        expected.push_back(std::to_string(i));
    }
    engine.Frame();
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(engine.liveComponentCount(), 10u);
}

}  // namespace
