// The transition cover made from its template, headless with a fixed frame time.
#include <gtest/gtest.h>

#include <string>

#include "RunUntil.h"
#include "app/GameWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/CoverWipe.h"
#include "presentation/SceneTransitionEffector.h"
#include "presentation/SceneTransitionManager.h"

namespace {

// An engine with the real cover in it, reached through the manager so that the tests look at the
// same objects that Cover and Uncover drive.
struct Cover : ::testing::Test {
    // The engine needs its settings while it is constructed, so a lambda called on the spot fills
    // them in within the initialiser list.
    Cover()
        : engine([] {
              sf::EngineSettings s;
              s.deterministic = true;
              return s;
          }()) {
        RegisterGameTypesOnce();
        AddGameSystems(engine);
        engine.GetSystem<sf::Input>()->SetScreenSize(540, 960);
        engine.SetActiveScene(engine.CreateScene("Main"));
        // Fetched last, once the game systems and an active scene are in place.
        manager = SceneTransitionManager::Instance();
        effector = manager->sceneTransitionEffector.get();
        wipe = effector->node()->GetComponent<CoverWipe>();
    }
    // Both helpers read activeInHierarchy, so an object under an inactive parent counts as off
    // even if its own flag is on.
    bool Masked() const { return effector->backTouchMask->activeInHierarchy(); }
    bool Shown() const { return effector->baseObject->activeInHierarchy(); }

    sf::Engine engine;
    SceneTransitionManager* manager = nullptr;
    SceneTransitionEffector* effector = nullptr;
    CoverWipe* wipe = nullptr;
};

TEST_F(Cover, ItCallsBackOnlyOnceFullyClosedAndOnceFullyOpen) {
    ASSERT_NE(wipe, nullptr);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Masked());
    // Counters and not flags, so that a callback made twice is noticed.
    int covered = 0, uncovered = 0;
    manager->Cover([&] { ++covered; }, false);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Masked());
    engine.Frame();
    EXPECT_TRUE(effector->sfx_cover->isPlaying());
    ASSERT_TRUE(sftest::RunUntil(
        engine, [&] { return covered > 0; }, 1.0f));
    // Closed: the doors meet, and the label stays hidden without showLoading.
    EXPECT_FLOAT_EQ(wipe->Closed(), 1.0f);
    // No frame ran before Cover, so the engine's time is the closing time itself: 14/30 s, about
    // 0.467 s or 28 frames, give or take two.
    EXPECT_NEAR(engine.time(), 14.0 / 30.0, 2.0 / 60.0);
    EXPECT_FALSE(effector->textLoading->node()->activeInHierarchy());
    // A further second shows that the callback is not repeated and that the cover stays shut until
    // Uncover.
    engine.RunFor(1.0f);
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(Masked());

    manager->Uncover([&] { ++uncovered; });
    engine.Frame();
    EXPECT_TRUE(effector->sfx_uncover->isPlaying());
    EXPECT_LT(wipe->Closed(), 1.0f);
    EXPECT_TRUE(Masked());  // touches are swallowed until it has opened
    ASSERT_TRUE(sftest::RunUntil(
        engine, [&] { return uncovered > 0; }, 1.0f));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Masked());
    engine.RunFor(1.0f);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(uncovered, 1);
}

TEST_F(Cover, ASecondCoverBeforeTheFirstClosedReplacesItsCallback) {
    int first = 0, second = 0;
    manager->Cover([&] { ++first; }, true);
    // 0.2 s is well short of the 14/30 s it takes to close, so the first callback is still waiting
    // when the second replaces it.
    engine.RunFor(0.2f);
    manager->Cover([&] { ++second; }, true);
    engine.RunFor(1.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // With showLoading the label shows once closed.
    EXPECT_TRUE(effector->textLoading->node()->activeInHierarchy());
}

TEST_F(Cover, TheLabelCreepsUpAndNeverShowsMoreThan99) {
    // The progress passed in is 0 every time, so the rise comes from the calls themselves. It
    // stops at 99, which leaves 100 for CompletedLoading.
    for (int i = 0; i < 100; ++i) {
        manager->SetProgress(0.0f);
        const std::string& text = effector->textLoading->text;
        // rfind from position 0 tests for a prefix. That prefix has 8 characters, so substr(8)
        // starts at the number and stoi stops at the percent sign.
        ASSERT_EQ(text.rfind("Loading ", 0), 0u) << text;
        const int shown = std::stoi(text.substr(8));
        EXPECT_LE(shown, 99) << text;
        // Rebuilding the whole text from the number rules out decimals or anything trailing.
        EXPECT_EQ(text, "Loading " + std::to_string(shown) + "%");
    }
    EXPECT_FLOAT_EQ(effector->progress, 99.0f);
    manager->CompletedLoading();
    EXPECT_EQ(effector->textLoading->text, "Loading 100%");
    // A new cover starts the label again from nothing.
    manager->Cover(nullptr, true);
    EXPECT_EQ(effector->progress, 0.0f);
}

TEST_F(Cover, WhileInUseItSwallowsTouchesMeantForWhatLiesUnder) {
    sf::Node* screen = engine.CreateNode("Screen");
    screen->AddComponent<sf::ui::Canvas>();
    screen->AddComponent<sf::ui::EventSystem>();
    sf::Node* node = engine.CreateNode("Button", screen);
    sf::ui::RectTransform* rect = node->AddComponent<sf::ui::RectTransform>();
    // Anchors from 0 to 1 with no extra size stretch the button over its parent, so a tap in the
    // middle of the 540 x 960 screen lands on it.
    rect->anchorMin = glm::vec2(0.0f);
    rect->anchorMax = glm::vec2(1.0f);
    rect->sizeDelta = glm::vec2(0.0f);
    node->AddComponent<sf::ui::Image>();
    int clicks = 0;
    node->AddComponent<sf::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    // Down and Up go into the same frame, which makes one tap a complete click.
    auto tap = [&] {
        sf::Input& input = *engine.GetSystem<sf::Input>();
        input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, {270.0f, 480.0f}});
        input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, {270.0f, 480.0f}});
        engine.Frame();
    };
    tap();
    // Shows that the tap does reach the button without a cover; otherwise the later absence of
    // clicks would prove nothing.
    EXPECT_EQ(clicks, 1);
    bool covered = false, open = false;
    manager->Cover([&] { covered = true; }, false);
    // The three taps that follow come while the cover is closing, closed and about to open. The
    // count must still be 1 after all of them.
    tap();
    ASSERT_TRUE(sftest::RunUntil(
        engine, [&] { return covered; }, 1.0f));
    tap();
    manager->Uncover([&] { open = true; });
    tap();
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(sftest::RunUntil(
        engine, [&] { return open; }, 1.0f));
    // Once the opening callback has come, touches must get through again.
    tap();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
