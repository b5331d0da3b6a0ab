// The stage, result and option panels and the confirmation box, headless on a 540 x 960 screen
// over the platform's local services: the lobby's panels on the main scene, the clear panel on
// a canvas of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NodeTree.h"
#include "TempFolder.h"
#include "app/AdsManager.h"
#include "app/Define.h"
#include "app/RoadWorld.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/RewardWorld.h"
#include "ui/UILobby.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"

namespace {

using apptest::RoadWorld;
using rewardtest::Miss;
using rewardtest::MissName;
using rewardtest::PanelOpen;
using rewardtest::Shown;

// A rise in this sound's play count is how the tests tell that a button took a press; an unchanged
// count means a tap reached nothing.
constexpr const char* kButtonSound = "sfx_ui_button_down";
// Time allowed for the reward box to open and go away again. Waits add 0.5 or 1 s to it, so a
// payment due when the box has opened has surely had time to show.
constexpr float kBoxSeconds = 2.6f;

glm::vec2 Centre(const sf::Node& node) {
    return rewardtest::RewardLobby::Centre(node);
}

/// The lobby of the main scene, faded in and taking touches.
struct LobbyWorld {
    // A test that gives two worlds the same path, one after the other, sees what the player's
    // profile keeps over a restart. The tap on the title plays the button sound, so Played() is
    // already 1 when the constructor returns.
    explicit LobbyWorld(const std::optional<std::filesystem::path>& profile = std::nullopt)
        : world(profile) {
        world.engine.Frame();
        world.Tap(*world.title().btnTouchToStart->node());
        // The fade takes about 0.42 s, so this leaves a margin before a test sends its first tap.
        world.engine.RunFor(0.6f);
    }
    GameManager& game() { return *world.manager; }
    UIPanelController& panels() { return *world.lobby().panelController; }
    UIPanelStageInfo& stage() { return *panels().panelStageInfo; }
    UIPanelOption& option() { return *panels().panelOption; }
    // Counts from the creation of the world, the title's tap included, so tests either add up
    // every press or compare with a count taken just before.
    int Played() { return game().GetAudioManager().CountPlayed(kButtonSound); }

    RoadWorld world;
};

// ---- Stage choice ----------------------------------------------------------------------------

struct StageView {
    int selected;
    // The first three say whether the button is visible; the last says whether the stage number
    // has the colour of a locked stage.
    bool left, right, start, red;
};

// Copies what the panel shows at this moment, so it has to be called again after every tap. The
// colour must match opaque pure red exactly.
StageView View(UIPanelStageInfo& panel) {
    return {panel.GetSelected(), Shown(panel.btnLeft->node()), Shown(panel.btnRight->node()),
            Shown(panel.btnGameStart->node()),
            panel.textStageIndex->color == glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)};
}

// Walks from stage 4 right to the last and then left to the first, and adds up the button sounds
// at the end. With 20 stages that is 2 for the title and play, 16 for the right arrow (4 to 20)
// and 19 for the left one (20 to 1), 37 in all; the taps on hidden buttons add none.
TEST(StagePanel, OpensOnTheHighestUnlockedStageAndBrowsesToBothEndsShowingLockedOnesRed) {
    LobbyWorld w;
    const int last = w.game().GetGameDifficultyDataCount();
    // Stage 5 has to be locked and still have a right arrow, so a sixth stage must follow it.
    ASSERT_GE(last, 6);
    w.game().SetCurrentMaxDifficultyDataIndex(4);
    w.world.Tap(*w.world.lobby().btnGameStart->node());
    UIPanelStageInfo& panel = w.stage();
    ASSERT_TRUE(PanelOpen(&panel));

    StageView v = View(panel);
    EXPECT_EQ(v.selected, 4);
    EXPECT_TRUE(v.left && v.right && v.start && !v.red);
    const GameDifficultyData& four = *w.game().GetGameDifficultyData(4);
    EXPECT_EQ(panel.textStageIndex->text, "4");
    EXPECT_EQ(panel.textStageIndex->color, glm::vec4(1.0f));
    EXPECT_EQ(panel.textStageTitle->text, four.displayName);
    EXPECT_EQ(panel.textReward->text, Brindle::Util::ConvertToCommaText(four.reward));

    // Past the unlocked ones: red, without a start button; a tap where it was does nothing.
    const sf::Node& start = *panel.btnGameStart->node();
    // Taken while the button is still visible. The next tap hides it, and the test then touches
    // the place where it was.
    const glm::vec2 startAt = Centre(start);
    w.world.Tap(*panel.btnRight->node());
    v = View(panel);
    EXPECT_EQ(v.selected, 5);
    EXPECT_TRUE(v.left && v.right && !v.start && v.red);
    EXPECT_EQ(panel.textStageIndex->text, "5");
    w.world.Tap(startAt);
    EXPECT_EQ(w.world.manager->GetGameState(), GameManager::GameState::Lobby);
    EXPECT_FALSE(w.world.Covered());

    // To the last stage, where the right arrow goes; a tap where it was changes nothing.
    const glm::vec2 rightAt = Centre(*panel.btnRight->node());
    // The first press already went from 4 to 5, so last - 5 presses remain: 15 with 20 stages. One
    // point serves for all of them because the arrow does not move between stages.
    for (int i = 5; i < last; ++i)
        w.world.Tap(rightAt);
    v = View(panel);
    EXPECT_EQ(v.selected, last);
    EXPECT_TRUE(v.left && !v.right && !v.start && v.red);
    // The selection neither wraps round to the first stage nor runs past the last.
    w.world.Tap(rightAt);
    EXPECT_EQ(panel.GetSelected(), last);
    // Back to the first, where the left arrow goes.
    const glm::vec2 leftAt = Centre(*panel.btnLeft->node());
    // One press for each step down to stage 1, which makes last - 1 presses.
    for (int i = last; i > 1; --i)
        w.world.Tap(leftAt);
    v = View(panel);
    EXPECT_EQ(v.selected, 1);
    EXPECT_TRUE(!v.left && v.right && v.start && !v.red);
    w.world.Tap(leftAt);
    EXPECT_EQ(panel.GetSelected(), 1);
    // The title, play, and one sound per arrow press; taps on nothing are silent.
    EXPECT_EQ(w.Played(), 2 + (last - 4) + (last - 1));
}

TEST(StagePanel, ANewPlayerAndOneWithEveryStageSeeTheArrowAtTheirEndHidden) {
    // Each pass builds its own world, so the unlocked stage of one cannot carry over into the
    // other.
    for (const bool allUnlocked : {false, true}) {
        SCOPED_TRACE(allUnlocked ? "every stage unlocked" : "a new player");
        LobbyWorld w;
        const int last = w.game().GetGameDifficultyDataCount();
        if (allUnlocked)
            w.game().SetCurrentMaxDifficultyDataIndex(last + 5);  // clamped to the last
        EXPECT_EQ(w.game().GetCurrentMaxDifficultyDataIndex(), allUnlocked ? last : 1);
        // The panel chooses its stage when it opens, so the highest unlocked stage has to be set
        // before this call.
        w.panels().Open("stage");
        const StageView v = View(w.stage());
        EXPECT_EQ(v.selected, allUnlocked ? last : 1);
        // Exactly one arrow shows in either case: stage 1 has nothing to its left and the last
        // stage nothing to its right. The stage opened on is unlocked both times, so the start
        // button is there.
        EXPECT_EQ(v.left, allUnlocked);
        EXPECT_EQ(v.right, !allUnlocked);
        EXPECT_TRUE(v.start && !v.red);
    }
}

TEST(StagePanel, StartStoresTheStageShownStartsTheMatchAndCloses) {
    LobbyWorld w;
    w.game().SetCurrentMaxDifficultyDataIndex(3);
    w.world.Tap(*w.world.lobby().btnGameStart->node());
    UIPanelStageInfo& panel = w.stage();
    w.world.Tap(*panel.btnLeft->node());
    const int before = w.Played();
    w.world.Tap(*panel.btnGameStart->node());
    EXPECT_EQ(w.Played(), before + 1);
    // The panel opened on stage 3 and the left arrow moved it to 2. Expecting 2 proves that the
    // stage shown is stored, not the highest unlocked one.
    EXPECT_EQ(w.game().GetCurrentDifficultyData()->index, 2);
    EXPECT_FALSE(PanelOpen(&panel));
    EXPECT_EQ(panel.state, Brindle::UI::UIBase::State::Closed);
    // A sliding panel stays active while it waits out of view, so its state and its resting
    // position are checked as well as its visibility.
    EXPECT_EQ(panel.panelRect->anchoredPosition, panel.originPosition);
    EXPECT_TRUE(w.world.Covered());
    // The cover is up at once but the match arrives behind it later, hence the wait before the
    // scene's name is compared.
    EXPECT_TRUE(w.world.RunUntil([&] { return w.world.Match() != nullptr; }, 10.0f));
    EXPECT_EQ(w.world.engine.activeScene()->name(), w.game().GetGameDifficultyData(2)->sceneName);
}

TEST(StagePanel, ItsExitAndTheBackKeyCloseIt) {
    LobbyWorld w;
    UIPanelStageInfo& panel = w.stage();
    w.world.Tap(*w.world.lobby().btnGameStart->node());
    ASSERT_TRUE(PanelOpen(&panel));
    w.world.Tap(*panel.btnPanelExit->node());
    EXPECT_FALSE(PanelOpen(&panel));
    w.world.Tap(*w.world.lobby().btnGameStart->node());
    ASSERT_TRUE(PanelOpen(&panel));
    w.world.Back();
    EXPECT_FALSE(PanelOpen(&panel));
    EXPECT_EQ(w.Played(), 5);  // title, play, exit, play, and the exit the back key pressed
}

// ---- Options -------------------------------------------------------------------------------

/// Taps a slider at a fraction of the way along its track.
void TapSlider(RoadWorld& world, const sf::ui::Slider& slider, float along) {
    // The handle's parent is the track the handle runs along, so the fraction is measured on that.
    // With a track starting at x = 100 and 200 wide, 0.25 taps x = 150. The slider's value can
    // differ slightly from the fraction, so callers read it back or allow 0.02.
    const sf::ScreenRect r = sf::ui::FrameOf(*slider.handleRect->node()->parent()).rect;
    world.Tap(glm::vec2(r.x + r.width * along, r.y + r.height * 0.5f));
}

// The mixer is expected to hold 20 * log10(volume): a volume of 0.25 gives about -12 dB and 1
// gives 0 dB. The tests compare no decibels at volume 0, where the logarithm has no finite value.
float MixerDecibels(GameManager& game, const char* key) {
    return game.GetAudioManager().GetVolumeDecibels(key);
}

TEST(OptionPanel, TheSlidersShowTheStoredVolumesAndMoveTheMixerAtOnce) {
    LobbyWorld w;
    UIPanelOption& option = w.option();
    w.world.Tap(*w.world.lobby().btnOption->node());
    ASSERT_TRUE(PanelOpen(&option));
    EXPECT_FLOAT_EQ(option.bgmVolumeBar->GetValue(), 0.5f);
    EXPECT_EQ(option.textBGMVolume->text, "50%");
    EXPECT_FLOAT_EQ(option.effectVolumeBar->GetValue(), 0.5f);
    EXPECT_EQ(option.textEffectVolume->text, "50%");

    TapSlider(w.world, *option.bgmVolumeBar, 0.25f);
    // Read back once and used as the reference for the profile, the mixer and the label. All three
    // must agree with the slider itself, not with the fraction aimed at.
    const float music = option.bgmVolumeBar->GetValue();
    EXPECT_NEAR(music, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(w.game().GetBGMVolume(), music);
    EXPECT_NEAR(MixerDecibels(w.game(), Define::AudioMixerBgmVolume), 20.0f * std::log10(music),
                0.01f);
    EXPECT_EQ(option.textBGMVolume->text, Brindle::Util::ConvertToPercentText(music));
    EXPECT_FLOAT_EQ(w.game().GetEffectVolume(), 0.5f);  // the other one stays

    // Dragged to the far end and beyond: all the way, and the label follows every step.
    const sf::ScreenRect r = sf::ui::FrameOf(*option.effectVolumeBar->node()).rect;
    sf::Input& input = w.world.input();
    const float y = r.y + r.height * 0.5f;
    // Pressed at the middle and moved to twice the slider's width, far outside it. Each event gets
    // its own frame, so the press is handled before the move drags it; the value must stop at 1
    // and the drag must not be lost outside the slider.
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, {r.x + r.width * 0.5f, y}});
    w.world.engine.Frame();
    input.Inject(sf::PointerEvent{sf::PointerPhase::Move, 1, {r.x + r.width * 2.0f, y}});
    w.world.engine.Frame();
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, {r.x + r.width * 2.0f, y}});
    w.world.engine.Frame();
    EXPECT_FLOAT_EQ(w.game().GetEffectVolume(), 1.0f);
    EXPECT_EQ(option.textEffectVolume->text, "100%");
    EXPECT_NEAR(MixerDecibels(w.game(), Define::AudioMixerEffectVolume), 0.0f, 1e-4f);

    // Values set in code write the label the same way: truncated, never rounded up.
    for (const auto& [value, text] :
         {std::pair{0.5f, "50%"}, std::pair{0.999f, "99%"}, std::pair{0.0f, "0%"}}) {
        // 0.999 is the telling case: 99.9 percent would round to 100%, but the fraction is dropped
        // and the label reads 99%. The stored volume must follow a value set in code just as it
        // follows a touch.
        option.bgmVolumeBar->SetValue(value);
        EXPECT_EQ(option.textBGMVolume->text, text);
        EXPECT_FLOAT_EQ(w.game().GetBGMVolume(), value);
    }
    // Closed with its button; opened again, it shows the profile's values.
    w.world.Tap(*option.btnPanelExit->node());
    EXPECT_FALSE(PanelOpen(&option));
    // Changed behind the closed panel, whose slider was last at 1.0. Showing 0.3 afterwards proves
    // that opening reads the profile again.
    w.game().SetEffectVolume(0.3f);
    w.world.Tap(*w.world.lobby().btnOption->node());
    EXPECT_FLOAT_EQ(option.effectVolumeBar->GetValue(), 0.3f);
    EXPECT_EQ(option.textEffectVolume->text, "30%");
}

TEST(OptionPanel, QuittingAsksFirstSavesTheVolumesAndTheNextStartAppliesThem) {
    sftest::TempFolder temp;
    const std::filesystem::path profile = temp / "profile";
    // Declared outside the block because the first world must be gone before the second one opens
    // the same profile, and this value has to outlive it.
    float music = 0.0f;
    {
        LobbyWorld w(profile);
        UIPanelOption& option = w.option();
        w.world.Tap(*w.world.lobby().btnOption->node());
        // The two volumes are set far apart, so storing or loading one in place of the other would
        // show.
        TapSlider(w.world, *option.bgmVolumeBar, 0.8f);
        TapSlider(w.world, *option.effectVolumeBar, 0.2f);
        music = w.game().GetBGMVolume();

        UIPanelOKBox& box = *option.panelGameExitOKBox;
        EXPECT_FALSE(Shown(box.node()));
        w.world.Tap(*option.btnGameExit->node());
        EXPECT_TRUE(Shown(box.node()));
        // The box takes every touch: the panel's close button beneath does nothing.
        w.world.Tap(*option.btnPanelExit->node());
        EXPECT_TRUE(PanelOpen(&option));
        w.world.Tap(*box.btnExit->node());  // NO
        EXPECT_FALSE(Shown(box.node()));
        EXPECT_FALSE(w.world.engine.quitRequested());
        EXPECT_TRUE(PanelOpen(&option));

        const int before = w.Played();
        w.world.Tap(*option.btnGameExit->node());
        w.world.Tap(*box.btnOK->node());  // YES
        // One sound for the quit button and one for YES.
        EXPECT_EQ(w.Played(), before + 2);
        EXPECT_TRUE(w.world.engine.quitRequested());
    }
    LobbyWorld again(profile);
    EXPECT_FLOAT_EQ(again.game().GetBGMVolume(), music);
    EXPECT_NEAR(again.game().GetEffectVolume(), 0.2f, 0.02f);
    // Checked before the option panel is opened: the stored volume reaches the mixer at the start,
    // not through the sliders.
    EXPECT_NEAR(MixerDecibels(again.game(), Define::AudioMixerBgmVolume), 20.0f * std::log10(music),
                0.01f);
    again.panels().Open("option");
    EXPECT_FLOAT_EQ(again.option().bgmVolumeBar->GetValue(), music);
}

// Three worlds share one profile in turn: the first stores OFF, the second reads it and stores ON,
// the third reads ON. Both directions are thus shown to survive a restart.
TEST(OptionPanel, TheGhostButtonTurnsTheGhostOffAndOnAndTheChoiceIsStoredAtOnce) {
    sftest::TempFolder temp;
    const std::filesystem::path profile = temp / "profile";
    {
        LobbyWorld w(profile);
        UIPanelOption& option = w.option();
        EXPECT_TRUE(w.game().IsGhostShown());  // on for a new player
        w.world.Tap(*w.world.lobby().btnOption->node());
        ASSERT_TRUE(PanelOpen(&option));
        EXPECT_EQ(option.textGhost->text, "ON");
        const int before = w.Played();
        w.world.Tap(*option.btnGhost->node());
        EXPECT_EQ(w.Played(), before + 1);
        EXPECT_EQ(option.textGhost->text, "OFF");
        EXPECT_FALSE(w.game().IsGhostShown());
    }  // gone without a save
    {
        LobbyWorld again(profile);
        EXPECT_FALSE(again.game().IsGhostShown());
        again.world.Tap(*again.world.lobby().btnOption->node());
        EXPECT_EQ(again.option().textGhost->text, "OFF");
        again.world.Tap(*again.option().btnGhost->node());
        EXPECT_EQ(again.option().textGhost->text, "ON");
    }
    LobbyWorld third(profile);
    EXPECT_TRUE(third.game().IsGhostShown());
}

// ---- Advertisements over the lobby ---------------------------------------------------------

TEST(AdOverlay, TakesEveryTouchSoNothingInTheLobbyBeneathReacts) {
    LobbyWorld w;
    UILobby& lobby = w.world.lobby();
    UIPanelGoldADS& gold = *w.panels().panelGoldADS;
    w.world.Tap(*lobby.btnAdsGold->node());
    // The watch button is to open a video, so one has to be loaded before it is pressed.
    ASSERT_TRUE(w.world.RunUntil(
        [&] { return w.world.services->advertising().IsReady("Rewarded_Android"); }, 5.0f));
    const auto showing = [&] { return w.world.services->overlays().count() > 0; };

    // A finger rests on the options button while another taps watch: the video opens, and the
    // resting finger, lifted over the button, clicks nothing.
    sf::Input& input = w.world.input();
    const glm::vec2 options = Centre(*lobby.btnOption->node());
    // Pointer 2 stays down over the options button until after the video has opened. Its press
    // came before the overlay and its release comes after, so the release alone must not count as
    // a click.
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 2, options});
    w.world.Tap(*gold.btnWatch->node());
    ASSERT_TRUE(showing());
    EXPECT_TRUE(input.pointersCaptured());
    // Taken after the watch button's own sound. The count has to stay at this value until the
    // video is gone.
    const int sounds = w.Played();
    w.world.engine.Frame();
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 2, options});
    w.world.engine.Frame();
    EXPECT_FALSE(PanelOpen(&w.option()));

    // Taps on the video reach nothing beneath: not the play button, not the gold panel's
    // close button, and not the options button under the video's own close button, which
    // skips it.
    w.world.Tap(*lobby.btnGameStart->node());
    w.world.Tap(*gold.btnPanelExit->node());
    EXPECT_FALSE(PanelOpen(&w.stage()));
    EXPECT_TRUE(PanelOpen(&gold));
    // Waits just past the time after which the video may be closed, so that the tap on its close
    // button skips it.
    w.world.engine.RunFor(w.world.services->settings().advertising.closeAfter + 0.1f);
    const glm::vec2 close = sf::overlay::CloseButton({540, 960}).centre();
    // A precondition of the check below: the video's close button must lie over the options
    // button, or the options staying shut would prove nothing about the tap being kept from them.
    ASSERT_TRUE(sf::ui::FrameOf(*lobby.btnOption->node()).rect.Contains(close));
    w.world.Tap(close);
    ASSERT_TRUE(w.world.RunUntil([&] { return !showing(); }, 1.0f));
    // One more frame after the overlay has gone, before the release of the pointers is checked.
    w.world.engine.Frame();
    EXPECT_FALSE(input.pointersCaptured());
    EXPECT_FALSE(PanelOpen(&w.option()));
    EXPECT_EQ(w.Played(), sounds);
    EXPECT_EQ(w.game().GetGold(), 0);  // skipped

    // The video gone, the screens take touches again.
    w.world.Tap(*gold.btnPanelExit->node());
    EXPECT_FALSE(PanelOpen(&gold));
    w.world.Tap(*lobby.btnGameStart->node());
    EXPECT_TRUE(PanelOpen(&w.stage()));
    // One for the gold panel's close button and one for play, both heard again now that the video
    // is gone.
    EXPECT_EQ(w.Played(), sounds + 2);
}

// ---- Clear panel ---------------------------------------------------------------------------

/// The clear panel on a canvas over the application object, signed in to the local game
/// services, with the local advertising service as the settings make it.
struct ClearWorld {
    // Builds only what the panel needs to be seen and touched: a screen size, a canvas and an
    // event system. A test may pass other service settings to change how the videos behave.
    explicit ClearWorld(const sf::ServiceSettings& settings = apptest::ShippedSettings())
        : app(settings) {
        app.engine.GetSystem<sf::Input>()->SetScreenSize(540, 960);
        sf::Node* canvas = app.engine.CreateNode("HUD");
        canvas->AddComponent<sf::ui::Canvas>();
        app.engine.CreateNode("EventSystem")->AddComponent<sf::ui::EventSystem>();
        sf::Resources& resources = sf::Resources::Of(app.engine);
        sf::Node* node = resources.Instantiate("UI/PanelGameClear", canvas);
        EXPECT_TRUE(resources.errors().empty()) << resources.errors().front();
        panel = node ? node->GetComponent<UIPanelGameClear>() : nullptr;
        // An EXPECT does not stop a constructor, and a fatal ASSERT cannot be used in one, so the
        // throw ends the test before anything uses the null panel.
        if (!panel)
            throw std::runtime_error("the clear panel did not load");
        // Signing in takes some engine time. It is waited for here so that a score posted by the
        // panel has a signed-in player to go to.
        EXPECT_TRUE(
            app.RunUntil([&] { return app.services->gameServices().IsAuthenticated(); }, 2.0f));
    }
    GameManager& game() { return *app.gameManager; }
    /// A copy of a shipped stage with another reward.
    std::shared_ptr<GameDifficultyData> Stage(int index, int reward = -1) {
        // A copy, so another reward does not change the stage held by the game.
        auto stage = std::make_shared<GameDifficultyData>(*game().GetGameDifficultyData(index));
        // The default of -1 keeps the shipped reward; 0 is a real value and replaces it.
        if (reward >= 0)
            stage->reward = reward;
        return stage;
    }
    /// The player's score on the stage leaderboard.
    std::optional<int64_t> Posted() const {
        const sf::ServiceSettings& settings = app.services->settings();
        return app.services->gameServices().leaderboard().Best(settings.leaderboard_stagetable,
                                                               settings.gameServices.playerName);
    }
    // Press and release go in together and one frame runs, so callers can look at the result of
    // the click straight after the call.
    void Tap(const sf::Node& node) {
        const glm::vec2 at = Centre(node);
        sf::Input& input = *app.engine.GetSystem<sf::Input>();
        input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
        input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
        app.engine.Frame();
    }
    bool AdShowing() const { return app.services->overlays().count() > 0; }
    int Played() { return game().GetAudioManager().CountPlayed(kButtonSound); }

    apptest::AppWorld app;
    // Points into the scene of the engine in app, which owns the panel; it is valid only as long
    // as app lives.
    UIPanelGameClear* panel = nullptr;
};

TEST(ClearPanel, UnlocksTheNextStageUpToTheLastAndPostsTheStageWon) {
    struct Case {
        int unlocked, won, expectUnlocked;
    };
    // Winning the highest unlocked stage opens the next (1 to 2, 19 to 20). Winning an old one
    // changes nothing: stage 2 with 6 unlocked leaves 6. At stage 20 there is no next one, so 20
    // stays.
    for (const Case c : {Case{1, 1, 2}, Case{6, 2, 6}, Case{19, 19, 20}, Case{20, 20, 20}}) {
        SCOPED_TRACE("won " + std::to_string(c.won) + " of " + std::to_string(c.unlocked));
        ClearWorld w;
        ASSERT_EQ(w.game().GetGameDifficultyDataCount(), 20);
        w.game().SetCurrentMaxDifficultyDataIndex(c.unlocked);
        const auto stage = w.Stage(c.won);
        EXPECT_FALSE(PanelOpen(w.panel));
        w.panel->Open(stage.get());
        EXPECT_TRUE(PanelOpen(w.panel));
        EXPECT_EQ(w.panel->GetSelected(), stage.get());
        EXPECT_EQ(w.panel->textReward->text, Brindle::Util::ConvertToCommaText(stage->reward));
        EXPECT_TRUE(Shown(w.panel->btnAdsReward->node()));
        EXPECT_EQ(w.game().GetCurrentMaxDifficultyDataIndex(), c.expectUnlocked);
        // The unlocking is checked before this wait because it happens as the panel opens, while
        // the score is answered later. The score is the stage won: with 6 unlocked and stage 2 won
        // it is 2.
        w.app.engine.RunFor(0.5f);  // the game services answer
        EXPECT_EQ(w.Posted(), c.won);
    }
}

TEST(ClearPanel, AVideoWatchedToItsEndPaysTheRewardOnceMoreWhenTheBoxHasOpened) {
    ClearWorld w;
    const auto stage = w.Stage(3, 150);
    w.game().AddGold(150);  // the match has paid once already
    w.panel->Open(stage.get());
    EXPECT_EQ(w.panel->textReward->text, "150");
    ASSERT_TRUE(w.app.RunUntil(
        [&] { return w.app.services->advertising().IsReady("Rewarded_Android"); }, 5.0f));

    w.Tap(*w.panel->btnAdsReward->node());
    EXPECT_EQ(w.Played(), 1);
    EXPECT_FALSE(Shown(w.panel->btnAdsReward->node()));  // offered once per opening
    ASSERT_TRUE(w.AdShowing());
    // Nobody touches the video, so it runs to its end by itself.
    ASSERT_TRUE(w.app.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
    UIBoxOpener& box = *w.panel->boxOpener;
    ASSERT_TRUE(w.app.RunUntil([&] { return Shown(box.node()); }, 1.0f)) << "no box";
    EXPECT_EQ(w.game().GetGold(), 150);  // paid when the box has opened
    // The box leaves the screen once it has opened, and only then is the gold compared: 150 from
    // the match and 150 from the video make 300, which the label shows as well.
    ASSERT_TRUE(w.app.RunUntil([&] { return !Shown(box.node()); }, kBoxSeconds + 0.5f));
    EXPECT_EQ(w.game().GetGold(), 300);
    EXPECT_EQ(w.panel->textReward->text, "300");

    // Another finish with this panel's id, or one of another panel's, pays nothing more.
    AdsManager::onFinished.Invoke(std::string(UIPanelGameClear::ADS_ID));
    AdsManager::onFinished.Invoke(std::string("Lobby-Gold"));
    // Waits out a whole run of the box. Since the gold comes only when the box has opened, an
    // earlier look could miss a second payment still on its way.
    w.app.engine.RunFor(kBoxSeconds + 0.5f);
    EXPECT_FALSE(Shown(box.node()));
    EXPECT_EQ(w.game().GetGold(), 300);
    EXPECT_EQ(w.panel->textReward->text, "300");
}

TEST(ClearPanel, AFinishedVideoOfAnotherPanelPaysNothingHere) {
    ClearWorld w;
    w.panel->Open(w.Stage(2, 500).get());
    AdsManager::onFinished.Invoke(std::string("Lobby-Gold"));
    AdsManager::onFinished.Invoke(std::string("Lobby_Bonus_Reward"));
    w.app.engine.RunFor(kBoxSeconds + 0.5f);
    EXPECT_FALSE(Shown(w.panel->boxOpener->node()));
    EXPECT_EQ(w.game().GetGold(), 0);
    // The offer stays, because this panel's own button has not been pressed.
    EXPECT_TRUE(Shown(w.panel->btnAdsReward->node()));
}

// Holds nothing of its own; the parameter is the way in which the video fails to be watched to its
// end.
class ClearPanelMissedVideo : public ::testing::TestWithParam<Miss> {};

TEST_P(ClearPanelMissedVideo, PaysNothingKeepsTheSingleRewardAndTheButtonStaysGone) {
    const Miss miss = GetParam();
    ClearWorld w(rewardtest::MissSettings(miss));
    w.panel->Open(w.Stage(4, 150).get());
    // With NotReady there is no loaded video to wait for, so the button is pressed straight away.
    if (miss != Miss::NotReady) {
        ASSERT_TRUE(w.app.RunUntil(
            [&] { return w.app.services->advertising().IsReady("Rewarded_Android"); }, 5.0f));
    }
    w.Tap(*w.panel->btnAdsReward->node());
    // The press itself uses up the offer, even when no video opens.
    EXPECT_FALSE(Shown(w.panel->btnAdsReward->node()));
    // Only the skipped video needs a finger on its close button; the other cases come to an end
    // without one.
    if (miss == Miss::Skipped) {
        ASSERT_TRUE(w.AdShowing());
        w.app.engine.RunFor(w.app.services->settings().advertising.closeAfter + 0.1f);
        const glm::vec2 close = sf::overlay::CloseButton({540, 960}).centre();
        sf::Input& input = *w.app.engine.GetSystem<sf::Input>();
        input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, close});
        input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, close});
    }
    // Holds at once when no video was opened; otherwise it waits for the overlay to go.
    EXPECT_TRUE(w.app.RunUntil([&] { return !w.AdShowing(); }, 30.0f));
    w.app.engine.RunFor(kBoxSeconds + 1.0f);
    EXPECT_FALSE(Shown(w.panel->boxOpener->node()));
    EXPECT_EQ(w.game().GetGold(), 0);
    EXPECT_EQ(w.panel->textReward->text, "150");
    EXPECT_FALSE(Shown(w.panel->btnAdsReward->node()));
}

INSTANTIATE_TEST_SUITE_P(RewardedVideos, ClearPanelMissedVideo,
                         ::testing::Values(Miss::Skipped, Miss::Failed, Miss::NotReady), MissName);

// Every card closes with the one close button (UI/CloseButton), wherever it is: no other cross
// is drawn on any screen.
TEST(Cards, EveryCardClosesWithTheOneCloseButton) {
    apptest::AppWorld world;
    sf::Resources& resources = sf::Resources::Of(world.engine);
    const std::filesystem::path folder = resources.dataFolder().root() / "UI";
    int crosses = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        // Templates are loaded by folder and name without the extension.
        const std::string path = "UI/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        const sf::Node* root = resources.LoadTemplate(path);
        ASSERT_NE(root, nullptr);
        sftest::ForEachNode(*root, [&](const sf::Node& n) {
            const auto* text = n.GetComponent<sf::ui::Text>();
            // The whole text has to be the letter X, U+2715 or U+00D7, so a longer label that
            // merely contains an X is not taken for a cross.
            if (!text || (text->text != "X" && text->text != "\u2715" && text->text != "\u00D7"))
                return;
            ++crosses;
            // Climbs from the text through its parents, the text's own node included, until a node
            // named CloseButton is met. Running out of parents leaves null, and the failure names
            // the node that draws the cross.
            const sf::Node* button = &n;
            while (button && button->name() != "CloseButton")
                button = button->parent();
            EXPECT_NE(button, nullptr) << n.name() << " draws a cross of its own";
        });
    }
    // Without a lower bound the test would pass even if the search found no crosses at all.
    EXPECT_GE(crosses, 6);  // the copies in the cards, and the template itself
}

}  // namespace
