#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/MatchWorld.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/SceneTransitionEffector.h"
#include "presentation/SceneTransitionManager.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UISkill.h"

namespace {

using GS = Ingame::GameState;
using matchtest::MatchWorld;
using matchtest::Stage;

// Passed to Played to count button clicks; a count of 0 after a tap is how a test shows that a
// button is silent or that the tap was blocked.
constexpr const char* kButtonSound = "sfx_ui_button_down";

// A null node counts as hidden, and a node under an inactive parent does too, so this differs from
// the node's own activeSelf flag.
bool Shown(const sf::Node* node) {
    return node && node->activeInHierarchy();
}

// Gives screen pixels, the same space pointer events use: a rect at x 100 with width 40 gives 120.
glm::vec2 Centre(const sf::Node& node) {
    const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

/// A match on the first course on a 540 x 960 screen (half the reference size), with its HUD.
struct HudMatch {
    // Returns void because ASSERT_NE can only be used in a void function. The screen size is set
    // before the course loads.
    void StartMatch(std::shared_ptr<GameDifficultyData> stage) {
        world.input().SetScreenSize(540, 960);
        world.UseStages({stage}, stage->index);
        match = &world.LoadCourse();
        hud = match->GetUIGame();
        ASSERT_NE(hud, nullptr);
        player = match->GetPlayer();
        // These listeners capture this object, so it must stay at its address and outlive the
        // events of its match. Event and panel counters are kept apart so a test can tell a result
        // being raised from its panel opening.
        match->onGameOver.AddListener([this] { ++overs; });
        match->onGameClear.AddListener([this] { ++clears; });
        hud->panelGameOver->onOpen.AddListener([this] { ++gameOverOpened; });
        hud->panelGameClear->onOpen.AddListener([this] { ++gameClearOpened; });
    }
    // Uses the attack button becoming visible as the sign that the race is on, because the button
    // is hidden through the waiting room. The 15 seconds are a limit, not a fixed wait.
    bool RunUntilRaceStart() {
        return world.RunUntil([&] { return Shown(hud->btnAttack->node()); }, 15.0f);
    }
    /// A finger pressed and lifted on a widget; dispatched in the next frame.
    void Tap(const sf::Node& node, int finger = 1) {
        // The centre is read before the frame runs, and both events are queued for that one frame,
        // down before up.
        const glm::vec2 at = Centre(node);
        Pointer(sf::PointerPhase::Down, finger, at);
        Pointer(sf::PointerPhase::Up, finger, at);
        world.engine.Frame();
    }
    void Pointer(sf::PointerPhase phase, int finger, glm::vec2 at) {
        world.input().Inject(sf::PointerEvent{phase, finger, at});
    }
    /// The way back to the lobby has begun: the transition cover is closing over the match
    /// (GameManager::DestroyGame), and the run goes on.
    bool LeavingTheMatch() const {
        // The touch mask marks the cover as active. The quit check separates going back to the
        // lobby from closing the whole application.
        const SceneTransitionEffector* cover =
            SceneTransitionManager::Instance()->sceneTransitionEffector.get();
        return cover && Shown(cover->backTouchMask.get()) && !world.engine.quitRequested();
    }
    int Played(const std::string& name) const {
        return world.gameManager->GetAudioManager().CountPlayed(name);
    }
    /// Puts the runner's body past the start line, where it may attack and be seen.
    void StepOverStartLine() {
        // Moves the model's node directly instead of steering it there; the frames that follow let
        // the match take up the new position before a test acts on it.
        player->GetModel()->node()->SetPosition({0.0f, 0.05f, 8.0f});
        world.engine.RunFrames(3);
    }

    // Owns the engine and all that the pointers below refer to, so they are valid only while this
    // world lives.
    MatchWorld world;
    Ingame* match = nullptr;
    UIGame* hud = nullptr;
    Player* player = nullptr;
    int overs = 0, clears = 0, gameOverOpened = 0, gameClearOpened = 0;
};

// Each TEST_F gets a new fixture and so a new world. Tests that loop over cases build a local
// HudMatch per case instead, to start each from zero counters.
class Hud : public ::testing::Test, public HudMatch {};

TEST(HudScreen, EveryCourseShowsItsOwnMatchOnTheSharedScreenWithLargeButtons) {
    for (const char* course : {"Course1", "Course2", "Course3", "Course4", "Course5"}) {
        SCOPED_TRACE(course);
        MatchWorld world;
        world.UseStages({Stage(1, 90.0f, 10)}, 1);
        Ingame& match = world.LoadCourse(course);
        const UIGame* hud = match.GetUIGame();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->ingame.get(), &match);
        EXPECT_NE(hud->node()->GetComponent<sf::ui::Canvas>(), nullptr);
        EXPECT_TRUE(hud->joystick && hud->textGameTime && hud->textSurvivor && hud->redLight &&
                    hud->greenLight && hud->greenLightGauge && hud->imgAttackCoolTime &&
                    hud->btnOption && hud->btnAttack && hud->btnSkill && hud->btnSkill->imgLock &&
                    hud->panelGameOver && hud->panelGameClear && hud->panelOption);
        // The runner steers with the HUD's joystick once it is placed.
        ASSERT_TRUE(
            world.RunUntil([&] { return match.IsState(Ingame::GameState::GameStart); }, 10.0f));
        EXPECT_EQ(match.GetPlayer()->GetJoystick(), hud->GetJoystick());

        // Every button is at least 120 canvas units (about 9 mm on a phone) across.
        std::vector<const sf::Node*> open{hud->node()};
        int buttons = 0;
        while (!open.empty()) {
            const sf::Node* n = open.back();
            open.pop_back();
            for (const auto& child : n->children())
                open.push_back(child.get());
            if (!n->GetComponent<sf::ui::Button>())
                continue;
            ++buttons;
            const sf::ui::LayoutFrame frame = sf::ui::FrameOf(*n);
            const glm::vec2 size = glm::vec2(frame.rect.width, frame.rect.height) / frame.unit;
            EXPECT_GE(std::min(size.x, size.y), 120.0f) << n->name();
        }
        // Option, skill, attack; the game over's exit and retry; the clear panel's video, exit,
        // retry and next; the options' back, leave, controls and how-to-play, their
        // confirmation's no and yes, the control options' close and four switches, and their
        // tutorial's got-it and skip; the race's tutorial's got-it and skip.
        EXPECT_EQ(buttons, 24);
    }
}

TEST_F(Hud, ReadyFitsTheClocksBoxAndTheFieldIsCountedFromTheFirstFrame) {
    StartMatch(Stage(1, 90.0f, 10));
    world.engine.Frame();
    EXPECT_EQ(hud->textSurvivor->text, std::to_string(match->GetActorSpawnCount()));
    const sf::ui::Text& label = *hud->textGameTime;
    ASSERT_EQ(label.text, "Ready");
    const std::unique_ptr<sf::Font> font =
        sf::Font::Load(label.bold ? sf::FontSet::kDefaultBold : sf::FontSet::kDefaultRegular);
    if (!font)
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // The label fills its pill; the pill's round ends take a little of each side.
    const float box = label.node()->parent()->GetComponent<sf::ui::RectTransform>()->sizeDelta.x;
    const float ready = font->MeasureWidth(label.text, label.fontSize) + 2.0f * label.outline;
    EXPECT_LE(ready, box - 40.0f);
    for (const char* shown : {"00:00", "GO!"})
        EXPECT_LE(font->MeasureWidth(shown, label.fontSize) + 2.0f * label.outline, box - 40.0f);
}

TEST_F(Hud, TheCountdownTurnsRedFromThreeAndTheRaceStartWhite) {
    StartMatch(Stage(1, 90.0f, 10));
    sf::ui::Text& label = *hud->textGameTime;
    EXPECT_EQ(label.text, "Ready");
    // The label's own colour, which 5 and 4 keep.
    const glm::vec4 authored(1.0f, 0.9f, 0.2f, 1.0f);
    // Set after the label already reads "Ready". A colour that is neither red nor white shows
    // whether the countdown left the label alone or painted it.
    label.color = authored;
    std::vector<std::pair<std::string, glm::vec4>> shown;
    bool started = false;
    match->onGameStart.AddListener([&] { started = true; });
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // Checked before recording, so the text of the frame that starts the race stays out of
            // the list.
            if (started)
                return true;
            // Adds an entry only when the text changes, with the colour seen at that moment; a
            // label that changed its text first and its colour a frame later would fail the
            // comparison.
            if (shown.empty() || shown.back().first != label.text)
                shown.emplace_back(label.text, label.color);
            return false;
        },
        15.0f));
    const glm::vec4 red(1, 0, 0, 1);
    const std::vector<std::pair<std::string, glm::vec4>> expected{
        {"Ready", authored}, {"5", authored}, {"4", authored}, {"3", red}, {"2", red}, {"1", red}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(label.color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(hud->textSurvivor->text, "1");
}

TEST_F(Hud, NinetySecondsRead0129InTheRacesFirstFrame) {
    StartMatch(Stage(1, 90.0f, 10));
    std::string atStart;
    // Any non-empty text would do; it only tells the loop below to stop at the end of the frame
    // that raised the event.
    match->onGameStart.AddListener([&] { atStart = "(raised)"; });
    ASSERT_TRUE(world.RunUntil([&] { return !atStart.empty(); }, 15.0f));
    // The frame that raised the start is over: its time is already counted, and the "GO!" of
    // the waiting room never shows.
    EXPECT_EQ(hud->textGameTime->text, "01:29");
    EXPECT_TRUE(hud->IsClockRunning());
    // One frame of 1/60 s has been counted: 90 - 0.0167 leaves 89.983 s, which is cut to 89 whole
    // seconds and reads 01:29.
    EXPECT_NEAR(hud->GetElapsedTime(), 1.0f / 60.0f, 1e-5f);
    EXPECT_TRUE(Shown(hud->btnAttack->node()));
    EXPECT_TRUE(Shown(hud->btnSkill->node()));
}

TEST_F(Hud, TheClockEndsTheMatchOnceAndNeverTurnsAWinIntoALoss) {
    struct Case {
        const char* name;
        bool win;  ///< into the goal (else dead) a moment before the time runs out
        GS result;
    };
    const Case cases[] = {{"won, then out of time", true, GS::GameClear},
                          {"dead, then out of time", false, GS::GameOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HudMatch t;
        // A one-second match: after the 0.2 s run below, 0.8 s remain, so the clock expires
        // between the end of the run and its result.
        t.StartMatch(Stage(1, 1.0f, 250));
        ASSERT_TRUE(t.RunUntilRaceStart());
        t.world.engine.RunFor(0.2f);
        if (c.win)
            t.player->TransitionToState("goal");
        else
            t.player->Die();
        // The time runs out 0.8 s later, before the result comes 1.5 s after the end.
        t.world.engine.RunFor(3.0f);
        EXPECT_EQ(t.match->GetState(), c.result);
        EXPECT_EQ(t.hud->textGameTime->text, "00:00");
        EXPECT_FALSE(t.hud->IsClockRunning());
        // The sum catches both a second result of the same kind and a loss raised on top of a win.
        EXPECT_EQ(t.overs + t.clears, 1);
        EXPECT_EQ(t.gameClearOpened, c.win ? 1 : 0);
        EXPECT_EQ(t.gameOverOpened, c.win ? 0 : 1);
        // The match is counted as played once, even though two endings were reached.
        EXPECT_EQ(t.world.gameManager->GetPlayCount(), 1);
    }
}

TEST_F(Hud, TheGaugeShowsTheGreenLeftAndTheLightsTheirPhase) {
    StartMatch(Stage(1, 90.0f, 10));
    ASSERT_TRUE(world.RunUntil([&] { return hud->greenLight->activeSelf(); }, 20.0f));
    sf::ui::Slider& gauge = *hud->greenLightGauge;
    EXPECT_TRUE(Shown(gauge.node()));
    EXPECT_FALSE(hud->redLight->activeSelf());
    // The gauge shows 1 - danger, held at zero: 1.02 would give -0.02 and shows 0. The 0.5 comes
    // last because the fill check after the loop reads the value it leaves behind.
    const struct {
        float danger;
        float shown;
    } values[] = {{0.25f, 0.75f}, {0.0f, 1.0f}, {1.02f, 0.0f}, {0.5f, 0.5f}};
    for (const auto& v : values) {
        // Raised by hand and read back with no frame in between, so the match's own danger updates
        // can't overwrite the value.
        match->onChangedDangerGauge.Invoke(v.danger);
        EXPECT_FLOAT_EQ(gauge.GetValue(), v.shown) << v.danger;
    }
    // The filled bar follows the slider.
    EXPECT_FLOAT_EQ(gauge.fillRect->node()->GetComponent<sf::ui::Image>()->fillAmount, 0.5f);
    ASSERT_TRUE(world.RunUntil([&] { return hud->redLight->activeSelf(); }, 20.0f));
    EXPECT_FALSE(hud->greenLight->activeSelf());
    EXPECT_FALSE(Shown(gauge.node()));
}

TEST(HudSkill, OnlyAnActiveSkillOpensTheButtonAndTheFirstTapLocksItForGood) {
    using Type = ModelDatabase::ModelType;
    const struct {
        Type model;
        bool open;
    } cases[] = {{Type::Thrower1, true},
                 {Type::Swordman1, true},
                 {Type::Tank1, false},
                 {Type::Common1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ModelDatabase::ToString(c.model)));
        HudMatch t;
        t.world.gameManager->RegisterAvailableModel(c.model);
        t.world.gameManager->SetCurrentModel(c.model);
        t.StartMatch(Stage(1, 90.0f, 10));
        ASSERT_TRUE(t.RunUntilRaceStart());
        UISkill& skill = *t.hud->btnSkill;
        sf::ui::Button& widget = *skill.node()->GetComponent<sf::ui::Button>();
        EXPECT_EQ(skill.IsLocked(), !c.open);
        EXPECT_TRUE(widget.interactable());
        for (int tap = 0; tap < 2; ++tap) {
            t.Tap(*skill.node());
            EXPECT_TRUE(skill.IsLocked());
            EXPECT_TRUE(widget.interactable());  // the lock never touches the flag
            EXPECT_TRUE(widget.IsInteractable());
        }
        EXPECT_EQ(t.Played(kButtonSound), 0);
    }
}

TEST_F(Hud, TheAttackButtonAttacksSilentlyAndItsOverlayEmptiesAsItRecharges) {
    StartMatch(Stage(1, 90.0f, 10));
    // Before the race the buttons are hidden: the attack key does nothing.
    world.input().SetVirtualButton("Attack", true);
    world.engine.RunFrames(2);
    // Released before the race begins, so a held key can't cause an attack later in the test.
    world.input().SetVirtualButton("Attack", false);
    EXPECT_FALSE(Shown(hud->btnAttack->node()));
    EXPECT_FALSE(player->IsInState("attack"));

    ASSERT_TRUE(RunUntilRaceStart());
    StepOverStartLine();
    // The attack is tapped from idle, so the state checked after the tap comes from the tap.
    ASSERT_TRUE(world.RunUntil([&] { return player->IsInState("idle"); }, 3.0f));
    const sf::ui::Image& overlay = *hud->imgAttackCoolTime;
    EXPECT_FLOAT_EQ(overlay.fillAmount, 0.0f);  // ready
    Tap(*hud->btnAttack->node());
    EXPECT_TRUE(player->IsInState("attack"));
    // Full from the moment the blow starts in the swing.
    ASSERT_TRUE(world.RunUntil([&] { return overlay.fillAmount > 0.99f; }, 1.0f));
    // Half of the 7 s recharge, so the overlay should be near 0.5; the 0.05 tolerance equals 0.35
    // s of recharge.
    world.engine.RunFor(3.5f);
    EXPECT_NEAR(overlay.fillAmount, 0.5f, 0.05f);  // 7 s to recharge
    // Brings the total to 7.5 s, past the full recharge, so the overlay can be expected at exactly
    // 0.
    world.engine.RunFor(4.0f);
    EXPECT_FLOAT_EQ(overlay.fillAmount, 0.0f);
    EXPECT_EQ(Played(kButtonSound), 0);
}

TEST_F(Hud, OneFingerSteersWhileAnotherTapsTheAttackButton) {
    StartMatch(Stage(1, 90.0f, 10));
    ASSERT_TRUE(RunUntilRaceStart());
    StepOverStartLine();
    sf::ui::Joystick& stick = *hud->GetJoystick();
    const glm::vec2 at = stick.background->position();
    const float radius = stick.radius * 0.5f;  // the screen is half the reference size
    Pointer(sf::PointerPhase::Down, 2, at);
    // Screen y grows downwards, so subtracting the radius pushes the stick up by its full reach
    // and Vertical reads +1.
    Pointer(sf::PointerPhase::Move, 2, at + glm::vec2(0.0f, -radius));
    world.engine.Frame();
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-4f);  // up the screen
    EXPECT_EQ(player->GetJoystick(), &stick);

    // A finger id other than the steering one, so its press and release must leave the stick held
    // by finger 2.
    Tap(*hud->btnAttack->node(), 3);
    EXPECT_TRUE(player->IsInState("attack"));
    EXPECT_TRUE(stick.held());
    Pointer(sf::PointerPhase::Up, 2, at);
    world.engine.Frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(Hud, TheOptionsOpenOverTheRunningRaceAndLeadBackOrOut) {
    StartMatch(Stage(1, 90.0f, 10));
    ASSERT_TRUE(RunUntilRaceStart());
    UIPanelGameOption& options = *hud->panelOption;
    // The screen is 960 high, so a top edge at 960 or more puts the panel wholly below it.
    EXPECT_GE(sf::ui::FrameOf(*options.node()).rect.y, 960.0f);  // waiting out of view
    // Kept to check later that closing returns the panel to this very place; it must differ from
    // zero, or open and closed would look alike.
    const glm::vec2 away = options.originPosition;
    EXPECT_NE(away, glm::vec2(0.0f));

    Tap(*hud->btnOption->node());
    EXPECT_EQ(Played(kButtonSound), 1);
    EXPECT_EQ(options.state, Brindle::UI::UIBase::State::Opened);
    EXPECT_TRUE(Shown(options.node()));
    EXPECT_EQ(options.panelRect->anchoredPosition, glm::vec2(0.0f));
    // The race runs on behind it, and the panel keeps touches from the joystick.
    const float clock = hud->GetElapsedTime();
    const glm::vec2 stickAt = hud->GetJoystick()->background->position();
    // Pressed where the joystick lies under the open panel and held while time passes, so a leak
    // through the panel would show as a held stick.
    Pointer(sf::PointerPhase::Down, 2, stickAt);
    world.engine.RunFor(0.5f);
    // Allows 0.05 s of slack on the half second that was run.
    EXPECT_GT(hud->GetElapsedTime(), clock + 0.45f);
    EXPECT_FALSE(hud->GetJoystick()->held());
    Pointer(sf::PointerPhase::Up, 2, stickAt);

    Tap(*options.btnPanelExit->node());
    EXPECT_EQ(Played(kButtonSound), 2);
    EXPECT_EQ(options.state, Brindle::UI::UIBase::State::Closed);
    EXPECT_FALSE(Shown(options.node()));
    EXPECT_EQ(options.panelRect->anchoredPosition, away);
    EXPECT_FALSE(world.engine.quitRequested());

    // Leaving asks first: NO keeps the match, YES leaves it.
    Tap(*hud->btnOption->node());
    UIPanelOKBox& box = *options.panelGameExitOKBox;
    Tap(*options.btnGameExit->node());
    EXPECT_TRUE(Shown(box.node()));
    Tap(*box.btnExit->node());
    EXPECT_FALSE(Shown(box.node()));
    EXPECT_TRUE(Shown(options.node()));
    EXPECT_FALSE(LeavingTheMatch());
    Tap(*options.btnGameExit->node());
    Tap(*box.btnOK->node());
    // Two clicks were counted before; option, leave, NO, leave and YES add five more.
    EXPECT_EQ(Played(kButtonSound), 7);
    EXPECT_TRUE(LeavingTheMatch());
}

TEST_F(Hud, ALossOpensTheGameOverPanelWhoseExitIsSilent) {
    StartMatch(Stage(1, 90.0f, 10));
    ASSERT_TRUE(RunUntilRaceStart());
    player->Die();
    // Stops 0.1 s short of the result delay; the next 0.2 s carry the match past it, which pins
    // the delay between 1.4 and 1.6 s.
    world.engine.RunFor(1.4f);
    EXPECT_EQ(gameOverOpened, 0);  // the result comes 1.5 s after the end
    world.engine.RunFor(0.2f);
    EXPECT_EQ(gameOverOpened, 1);
    EXPECT_EQ(gameClearOpened, 0);
    UIPanelGameOver& panel = *hud->panelGameOver;
    EXPECT_TRUE(Shown(panel.node()));
    EXPECT_FALSE(hud->IsClockRunning());
    EXPECT_FALSE(hud->GetJoystick()->held());
    Tap(*panel.btnExit->node());
    EXPECT_TRUE(LeavingTheMatch());
    EXPECT_EQ(Played(kButtonSound), 0);
}

TEST_F(Hud, AWinOpensTheClearPanelWithTheStagesReward) {
    // A four-digit reward, so that the thousands separator shows in the panel's text.
    StartMatch(Stage(1, 90.0f, 1250));
    ASSERT_TRUE(RunUntilRaceStart());
    player->TransitionToState("goal");
    world.engine.RunFor(1.6f);
    EXPECT_EQ(gameClearOpened, 1);
    EXPECT_EQ(gameOverOpened, 0);
    UIPanelGameClear& panel = *hud->panelGameClear;
    EXPECT_TRUE(Shown(panel.node()));
    ASSERT_NE(panel.GetSelected(), nullptr);
    EXPECT_EQ(panel.GetSelected()->reward, 1250);
    EXPECT_EQ(panel.textReward->text, "1,250");
    // The panel takes the touches: the buttons under it no longer work.
    Tap(*hud->btnOption->node());
    // The option button clicks when it works, so no sound means the tap never reached it.
    EXPECT_EQ(Played(kButtonSound), 0);
    EXPECT_EQ(hud->panelOption->state, Brindle::UI::UIBase::State::Closed);
    Tap(*panel.btnExit->node());
    // Unlike the exit of the game over panel, this one clicks.
    EXPECT_EQ(Played(kButtonSound), 1);
    EXPECT_TRUE(LeavingTheMatch());
}

}  // namespace
