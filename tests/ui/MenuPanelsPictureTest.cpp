// Pictures of the stage, result and option panels in the game as a player runs it: the real
// road in a 540 x 960 window (a phone's shape at half the reference size), touched where a
// finger would touch. Saved under $STILLFIRE_SHOT_DIR when set, to look at by eye.
#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "app/WindowedGame.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "runners/Player.h"
#include "ui/UIGame.h"
#include "ui/UILobby.h"
#include "ui/UIManager.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelControls.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"
#include "ui/UITitle.h"

namespace {

namespace fs = std::filesystem;

/// One thing the player does once the game is ready for it, and the picture taken a moment
/// later.
struct Step {
    // Asked once a frame after the previous step has finished, until it answers true. It must
    // therefore cope with screens that do not exist yet.
    std::function<bool()> ready;
    std::function<void()> act;
    // Null means no picture; the step is then followed by a fixed short wait and settle is not
    // used.
    const char* picture = nullptr;
    float settle = 0.4f;  ///< seconds from the act to the picture
};

// Needs a live game instance, so the helpers built on it belong inside the callbacks of a running
// game.
GameManager& Game() {
    return *GameManager::Instance();
}
sf::Engine& Engine() {
    return Game().engine();
}
// Finds the lobby by its game state and not by position, so the order of the groups does not
// matter here.
UILobby& Lobby() {
    for (const UIManager::UIGroup& group : Game().uiManager->uiGroups)
        if (group.gameState == GameManager::GameState::Lobby)
            return *dynamic_cast<UILobby*>(group.uiBase.get());
    throw std::runtime_error("no lobby");
}
UIPanelController& Panels() {
    return *Lobby().panelController;
}
// Follows the chain from stage data to scene to match to HUD. Each link can be missing until the
// stage has loaded, and null then means "not yet".
UIGame* Hud() {
    const GameDifficultyData* stage = Game().GetCurrentDifficultyData();
    sf::Scene* course = stage ? Engine().GetSceneByName(stage->sceneName) : nullptr;
    Ingame* match = course ? FindMatch(*course) : nullptr;
    return match ? match->GetUIGame() : nullptr;
}
// Goes through the HUD and back, so it is non-null only once the HUD is tied to its match as well.
Ingame* Match() {
    UIGame* hud = Hud();
    return hud ? hud->ingame.get() : nullptr;
}

// Both events share the pointer id and the point, so they read as one tap and not as a drag.
void TapAt(glm::vec2 at) {
    sf::Input& input = *Engine().GetSystem<sf::Input>();
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
}
// Aims at the centre of the rectangle as it is on screen now, so a panel still sliding in would be
// tapped at a passing position. The wait after each step lets it settle first.
void Tap(const sf::Component* c) {
    const sf::ScreenRect r = sf::ui::FrameOf(*c->node()).rect;
    TapAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}
void TapSlider(const sf::ui::Slider& slider, float along) {
    // The handle's parent is taken as the track. A share of 0.8 on a track starting at x = 100 and
    // 200 wide lands at x = 260, wherever the handle is.
    const sf::ScreenRect r = sf::ui::FrameOf(*slider.handleRect->node()->parent()).rect;
    TapAt({r.x + r.width * along, r.y + r.height * 0.5f});
}

/// Share of the pixels in a box (shares of the picture) that are strongly red.
double Redness(const sf::Image& image, float x0, float y0, float x1, float y1) {
    const auto& px = image.pixels();
    size_t red = 0, all = 0;
    for (int y = static_cast<int>(y0 * image.height()); y < y1 * image.height(); ++y)
        for (int x = static_cast<int>(x0 * image.width()); x < x1 * image.width(); ++x) {
            // Pixels lie row after row with four bytes each, so the index steps by 4 and the first
            // three bytes are red, green and blue.
            const size_t i = (static_cast<size_t>(y) * image.width() + x) * 4;
            // The comparison adds 1 or 0. Green and blue must be low as well, or white text would
            // count as red.
            red += px[i] > 200 && px[i + 1] < 60 && px[i + 2] < 60;
            ++all;
        }
    // A box without pixels gives 0 instead of a division by zero.
    return all ? static_cast<double>(red) / all : 0.0;
}

TEST(MenuPanelPictures, EveryPanelOnTheRoadFromTheLobbyThroughAWonMatch) {
    if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
        GTEST_SKIP() << why;
    sftest::TempFolder temp;
    const char* shotDir = std::getenv("STILLFIRE_SHOT_DIR");
    const fs::path dir = shotDir ? fs::path(shotDir) : temp.path();

    // The lobby fades in for about 0.42 s after the title's touch.
    const auto lobbyReady = [] {
        return Game().GetGameState() == GameManager::GameState::Lobby && Engine().time() > 1.5;
    };
    UIPanelGameClear* clear = nullptr;
    const std::vector<Step> steps = {
        {[] { return Engine().time() > 0.5; },
         [] {
             Tap(dynamic_cast<UITitle*>(Game().uiManager->uiGroups[0].uiBase.get())
                     ->btnTouchToStart.get());
         }},
        {lobbyReady, [] { Tap(Lobby().btnGameStart.get()); }, "panel_stage.png"},
        {[] { return true; }, [] { Tap(Panels().panelStageInfo->btnRight.get()); },
         "panel_stage_locked.png"},
        // The open panel takes every touch: the options open once it is closed.
        {[] { return true; }, [] { Tap(Panels().panelStageInfo->btnPanelExit.get()); }},
        {[] { return true; }, [] { Tap(Lobby().btnOption.get()); }, "panel_options.png"},
        {[] { return true; }, [] { TapSlider(*Panels().panelOption->bgmVolumeBar, 0.8f); },
         "panel_options_music.png"},
        {[] { return true; }, [] { Tap(Panels().panelOption->btnGameExit.get()); },
         "panel_quit_box.png"},
        {[] { return true; }, [] { Tap(Panels().panelOption->panelGameExitOKBox->btnExit.get()); }},
        {[] { return true; }, [] { Tap(Panels().panelOption->btnControls.get()); },
         "panel_controls.png"},
        {[] { return true; }, [] { Tap(Panels().panelOption->panelControls->btnClose.get()); }},
        {[] { return true; }, [] { Tap(Panels().panelOption->btnPanelExit.get()); }},
        {[] { return true; }, [] { Tap(Lobby().btnGameStart.get()); }},
        {[] { return true; }, [] { Tap(Panels().panelStageInfo->btnGameStart.get()); }},
        // In the match, as soon as the race runs: the options over the race.
        {[] { return Match() && Match()->IsState(Ingame::GameState::GameStart); },
         [] { Tap(Hud()->btnOption.get()); }, "panel_game_options.png", 0.5f},
        {[] { return true; }, [] { Tap(Hud()->panelOption->btnGameExit.get()); },
         "panel_leave_box.png"},
        {[] { return true; }, [] { Tap(Hud()->panelOption->panelGameExitOKBox->btnExit.get()); }},
        {[] { return true; }, [] { Tap(Hud()->panelOption->btnPanelExit.get()); }},
        // Won at once; the clear panel comes 1.5 s later.
        {[] { return true; },
         [&clear] {
             Match()->GetPlayer()->TransitionToState("goal");
             clear = Hud()->panelGameClear.get();
         },
         nullptr},
        {[&clear] {
             return clear && clear->state == Brindle::UI::UIBase::State::Opened &&
                    Engine().GetSystem<sf::Services>()->advertising().IsReady("Rewarded_Android");
         },
         [] {}, "panel_clear.png", 0.3f},
        {[] { return true; }, [&clear] { Tap(clear->btnAdsReward.get()); }, "panel_clear_ad.png",
         1.0f},
        {[] { return Engine().GetSystem<sf::Services>()->overlays().count() == 0; }, [] {},
         "panel_clear_box.png", 2.3f},
        {[] { return true; }, [] {}, "panel_clear_doubled.png", 1.0f},
        // The lost match's panel, over the same race.
        {[] { return true; },
         [&clear] {
             clear->Close();
             Hud()->panelGameOver->Open();
         },
         "panel_game_over.png"},
    };

    size_t next = 0;
    double pictureAt = -1.0;
    const char* pending = nullptr;
    sf::Renderer* renderer = nullptr;
    std::map<std::string, std::unique_ptr<sf::Image>> pictures;
    std::vector<std::string> missed;

    WindowedGameOptions options;
    options.deterministic = true;
    options.frameTime = 0.05f;  // a third of the frames of 1/60 s; every step still settles
    options.hidden = true;
    options.seconds = 60.0f;
    options.screenshotTimes = {59.9f};  // keeps each frame readable
    options.screenshotPrefix = (temp / "end").string();
    options.onRendererReady = [&](sf::Renderer& r) { renderer = &r; };
    options.onFrame = [&](double now) {
        if (next == 0 && pictureAt < 0.0)
            sftest::KeepLibrariesMapped();
        if (pending || pictureAt >= 0.0) {
            if (now < pictureAt)
                return;
            if (pending) {
                const fs::path path = dir / pending;
                if (renderer && renderer->SaveScreenshot(path.string()))
                    pictures[pending] = sf::Image::Load(path.string());
                else
                    missed.push_back(pending);
            }
            pending = nullptr;
            pictureAt = -1.0;
            ++next;
        }
        if (next >= steps.size()) {
            Engine().Quit();
            return;
        }
        if (steps[next].ready()) {
            steps[next].act();
            pending = steps[next].picture;
            pictureAt = now + (pending ? steps[next].settle : 0.2f);
        }
    };
    const int status = RunWindowedGame(options);
    if (status == static_cast<int>(WindowedGameStatus::NoWindow))
        GTEST_SKIP() << "no GL window";
    ASSERT_EQ(status, static_cast<int>(WindowedGameStatus::Quit));
    ASSERT_EQ(next, steps.size()) << "stopped before step " << next;
    EXPECT_TRUE(missed.empty()) << missed.front();

    for (const Step& step : steps)
        if (step.picture) {
            SCOPED_TRACE(step.picture);
            ASSERT_NE(pictures[step.picture], nullptr);
        }
    // A locked stage's number is red; an unlocked one's is not.
    EXPECT_GT(Redness(*pictures["panel_stage_locked.png"], 0.35f, 0.4f, 0.65f, 0.55f), 0.05);
    EXPECT_LT(Redness(*pictures["panel_stage.png"], 0.35f, 0.4f, 0.65f, 0.55f), 0.01);
}

}  // namespace
