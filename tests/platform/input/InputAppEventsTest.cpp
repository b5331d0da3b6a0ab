/*
 * Checks how quit, pause and resize events act on the input system, the engine and its components.
 * An injected event takes effect in the next frame, so each test injects, steps a frame and then
 * reads the state. A recorder component notes the pause calls it gets and whether a key still
 * counts as held during one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

using sf::Key;
using sftest::InputFixture;

class PauseRecorder : public sf::Component {
public:
    SF_COMPONENT(PauseRecorder)
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused);
        // What the game sees while reacting: nothing is left pressed.
        if (paused)
            heldWhilePausing = engine().GetSystem<sf::Input>()->GetKey(Key::W);
    }
    std::vector<bool> calls;
    // Starts true, so the test passes only if a pause call ran and read the key as up.
    bool heldWhilePausing = true;
};

using InputAppEvents = InputFixture;

TEST_F(InputAppEvents, QuitEventRequestsQuit) {
    Frame();
    EXPECT_FALSE(engine.quitRequested());
    input.Inject(sf::QuitEvent{});
    Frame();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(InputAppEvents, PauseReachesComponentsOnceAndReleasesWhatWasHeld) {
    engine.SetActiveScene(engine.CreateScene("s"));
    auto* rec = engine.CreateNode("n")->AddComponent<PauseRecorder>();
    SendKey(Key::W, true);
    SendPointer(sf::PointerPhase::Down, 50, 60, 2);
    Frame();
    ASSERT_EQ(input.GetAxisRaw("Vertical"), 1);

    // Focus loss and going to the background arrive together on phones.
    input.Inject(sf::PauseEvent{true});
    input.Inject(sf::PauseEvent{true});
    Frame();
    // Two pause events in one frame give a single call.
    EXPECT_EQ(rec->calls, std::vector<bool>{true});
    EXPECT_FALSE(rec->heldWhilePausing);
    EXPECT_TRUE(input.paused());
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    const sf::Pointer* p = input.FindPointer(2);
    ASSERT_NE(p, nullptr);
    // The lost pointer stays findable for this frame, marked up and cancelled, and is gone after
    // the next.
    EXPECT_TRUE(p->up);
    EXPECT_TRUE(p->cancelled);

    input.Inject(sf::PauseEvent{false});
    Frame();
    EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(input.paused());
    EXPECT_EQ(input.GetPointerCount(), 0);
}

TEST_F(InputAppEvents, ResizeSetsTheScreenSizeAndNotifies) {
    std::vector<std::pair<int, int>> seen;
    input.onScreenResized += [&](int w, int h) { seen.emplace_back(w, h); };
    // Sets the starting size without a notice, as seen later holds one entry.
    input.SetScreenSize(720, 1280);
    input.Inject(sf::ResizeEvent{1080, 1920});
    input.Inject(sf::ResizeEvent{1080, 1920});  // no change, no notice
    input.Inject(sf::ResizeEvent{0, 100});      // nonsense is ignored
    Frame();
    EXPECT_EQ(input.screenWidth(), 1080);
    EXPECT_EQ(input.screenHeight(), 1920);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1080, 1920}}));
}

}  // namespace
