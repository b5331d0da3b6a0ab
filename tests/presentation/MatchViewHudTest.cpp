/*
 * Checks the on-screen race controls at three levels: the layout computed from a screen size
 * alone, the drawing of a hand-filled HudView into a canvas, and a headless match in which
 * injected pointer events reach the buttons or the joystick. The match tests wait until the
 * buttons are shown before touching anything, then step frames by hand between an event and the
 * check of its effect. The last test changes the player's model and presses the skill through the
 * input's virtual button instead of a touch.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "match/MatchWorld.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas2D.h"
#include "presentation/HudLayout.h"
#include "presentation/HudRenderer.h"
#include "presentation/MatchView.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

namespace {

using Button = HudLayout::Button;

// Edges may coincide, and each may stick out by up to 0.001, so a part laid flush against the
// screen edge passes in spite of float rounding.
bool Inside(const sf::Rect& inner, const sf::Rect& outer) {
    return inner.x >= outer.x - 1e-3f && inner.y >= outer.y - 1e-3f &&
           inner.x + inner.width <= outer.x + outer.width + 1e-3f &&
           inner.y + inner.height <= outer.y + outer.height + 1e-3f;
}

// The comparisons are strict, so boxes that merely touch are apart: one ending at x = 100 does not
// overlap one starting at x = 100.
bool Overlap(const sf::Rect& a, const sf::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST(HudLayout, ScalesTheReferenceScreenDownKeepingTheButtonsInTheCorner) {
    // Scale is 1 at 1080 x 1920. Halving both sides keeps the aspect and gives 0.5, so positions
    // have to halve along with sizes.
    const HudLayout reference({1080, 1920});
    const HudLayout half({540, 960});
    EXPECT_FLOAT_EQ(reference.scale(), 1.0f);
    EXPECT_FLOAT_EQ(half.scale(), 0.5f);
    EXPECT_FLOAT_EQ(half.attack.x, reference.attack.x * 0.5f);
    EXPECT_FLOAT_EQ(half.attack.y, reference.attack.y * 0.5f);
    EXPECT_FLOAT_EQ(half.attack.width, reference.attack.width * 0.5f);
    EXPECT_FLOAT_EQ(half.skill.height, reference.skill.height * 0.5f);
    EXPECT_FLOAT_EQ(half.joystickRadius, reference.joystickRadius * 0.5f);

    EXPECT_EQ(half.HitTest(half.attack.centre()), Button::Attack);
    EXPECT_EQ(half.HitTest(half.skill.centre()), Button::Skill);
    // Round buttons: the corner of the box is not the button.
    EXPECT_EQ(half.HitTest(half.attack.min() + glm::vec2(1.0f)), Button::None);
    // The stick's resting place must not count as a button, or a touch there would press something
    // instead of steering.
    EXPECT_EQ(half.HitTest(half.joystickRest), Button::None);
    // The reference layout's button, pressed on the small screen, misses.
    EXPECT_EQ(half.HitTest(reference.attack.centre()), Button::None);
}

TEST(HudLayout, EveryScreenShapeKeepsThePartsOnScreenAndApart) {
    // Besides 9:16 phones there are a taller one (360 x 800), a 3:4 screen, a landscape one and a
    // square, so a layout that fits by width alone or by height alone fails somewhere.
    const glm::vec2 sizes[] = {{1080, 1920}, {540, 960},   {360, 800}, {720, 1280},
                               {1200, 1600}, {1920, 1080}, {400, 400}};
    for (const glm::vec2 size : sizes) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const HudLayout l(size);
        const sf::Rect screen{0, 0, size.x, size.y};
        for (const sf::Rect* r : {&l.survivors, &l.clock, &l.lights, &l.gauge, &l.attack, &l.skill,
                                  &l.joystickArea, &l.banner, &l.countdown})
            EXPECT_TRUE(Inside(*r, screen));
        // Attack, skill and the joystick area are compared in every pair, because a point shared
        // by two of them would make one touch mean two things.
        EXPECT_FALSE(Overlap(l.attack, l.skill));
        EXPECT_FALSE(Overlap(l.attack, l.joystickArea));
        EXPECT_FALSE(Overlap(l.skill, l.joystickArea));
        EXPECT_FALSE(Overlap(l.survivors, l.clock));
        EXPECT_FALSE(Overlap(l.clock, l.lights));
        EXPECT_TRUE(l.joystickArea.Contains(l.joystickRest));
        EXPECT_EQ(l.HitTest(l.attack.centre()), Button::Attack);
        EXPECT_EQ(l.HitTest(l.skill.centre()), Button::Skill);
    }
}

TEST(HudLayout, AnEmptyScreenHasNoButtons) {
    const HudLayout l({0, 0});
    // With scale 0 a round button would have radius 0, and a touch at the origin could lie at
    // distance 0 from it: the case where an inclusive comparison would report a hit.
    EXPECT_EQ(l.scale(), 0.0f);
    EXPECT_EQ(l.HitTest({0, 0}), Button::None);
    sf::Canvas2D canvas;
    DrawHud(canvas, l, HudView{});
    EXPECT_TRUE(canvas.vertices().empty());
}

TEST(HudDrawing, ButtonsShowFromTheStartAndTheBannerHidesThem) {
    const HudLayout l({540, 960});
    HudView view;
    view.countdownText = "3";
    sf::Canvas2D before;
    DrawHud(before, l, view);
    view.raceStarted = view.buttonsShown = true;
    view.clockText = "01:29";
    sf::Canvas2D racing;
    DrawHud(racing, l, view);
    // The number of vertices stands in for what is drawn: the race adds the clock and the buttons
    // to the picture.
    EXPECT_GT(racing.vertices().size(), before.vertices().size());
    // buttonsShown stays true from the racing view, so the drop in vertices has to come from the
    // finished state overriding it.
    view.finished = true;
    view.result = HudView::Result::GameClear;
    view.sinceResult = 1.0f;
    sf::Canvas2D after;
    DrawHud(after, l, view);
    EXPECT_LT(after.vertices().size(), racing.vertices().size());
}

/// A headless match of the first course with the view over it, on a 540 x 960 screen.
class MatchViewHud : public ::testing::Test {
protected:
    // Stages and screen size are set before the course loads, and the view goes into the loaded
    // course's scene. The buttons are not expected at once: the match runs for up to 30 s until
    // the HUD shows them, so each test starts with buttons it can press.
    void SetUp() override {
        world.UseStages({matchtest::Stage(1, 90.0f, 10)}, 1);
        world.input().SetScreenSize(540, 960);
        Ingame& match = world.LoadCourse();
        view = world.engine.CreateNodeIn(*world.course, "MatchView")->AddComponent<MatchView>();
        hud = match.GetUIGame();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // the pointers without checking them again.
        ASSERT_TRUE(hud);
        ASSERT_TRUE(world.RunUntil([&] { return hud->AreButtonsShown(); }, 30.0f));
    }
    // Only injects the event; the caller runs a frame before looking for its effect. The id tells
    // fingers apart, so a Down, its Moves and its Up must carry the same one.
    void Pointer(sf::PointerPhase phase, int id, glm::vec2 at) {
        world.input().Inject(sf::PointerEvent{phase, id, at});
    }

    // The pointers below refer to components living in this world and own nothing.
    matchtest::MatchWorld world;
    MatchView* view = nullptr;
    UIGame* hud = nullptr;
};

TEST_F(MatchViewHud, ATouchOnTheAttackButtonPressesAttackAndNotTheJoystick) {
    // Asking the view for its layout puts the touch where the view itself looks for the button on
    // this screen.
    const HudLayout layout = view->Layout();
    Pointer(sf::PointerPhase::Down, 1, layout.attack.centre());
    world.engine.Frame();
    EXPECT_EQ(view->pressedButton(), Button::Attack);
    world.engine.Frame();  // the virtual press counts from the next poll
    EXPECT_TRUE(world.input().GetButton("Attack"));
    EXPECT_FALSE(hud->GetJoystick()->held());
    EXPECT_TRUE(view->CurrentView().attackPressed);

    // Lifting the finger takes the same two frames as pressing: one for the view to see the Up,
    // one for the input to poll the released button.
    Pointer(sf::PointerPhase::Up, 1, layout.attack.centre());
    world.engine.Frame();
    world.engine.Frame();
    EXPECT_FALSE(world.input().GetButton("Attack"));
    EXPECT_EQ(view->pressedButton(), Button::None);
}

TEST_F(MatchViewHud, ATouchOnTheLeftSteersWithTheJoystick) {
    const HudLayout layout = view->Layout();
    const glm::vec2 at = layout.joystickRest;
    Pointer(sf::PointerPhase::Down, 2, at);
    // Screen y grows downwards, so a move of (0, -radius) is a full deflection up, read as
    // Vertical 1.
    Pointer(sf::PointerPhase::Move, 2, at + glm::vec2(0.0f, -layout.joystickRadius));
    world.engine.Frame();
    // A reference, so the later checks read the live stick after each frame and not a state copied
    // here.
    const sf::FloatingJoystick& stick = *hud->GetJoystick();
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(stick.Vertical(), 1.0f, 1e-4f);  // up the screen
    // The stick takes its radius from the layout, so a full push is the same share of the screen
    // at any scale.
    EXPECT_FLOAT_EQ(stick.settings().radius, layout.joystickRadius);
    EXPECT_EQ(view->pressedButton(), Button::None);
    EXPECT_TRUE(view->CurrentView().joystickHeld);
    // A second finger on the skill button while steering.
    Pointer(sf::PointerPhase::Down, 3, layout.skill.centre());
    world.engine.Frame();
    // Fingers are followed by id: finger 3 presses the skill while finger 2 keeps hold of the
    // stick.
    EXPECT_EQ(view->pressedButton(), Button::Skill);
    EXPECT_TRUE(stick.held());
    // Only the steering finger is lifted. The stick must return to exactly zero, or the runner
    // would drift with nobody steering.
    Pointer(sf::PointerPhase::Up, 2, at);
    world.engine.Frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

TEST_F(MatchViewHud, TheViewShowsTheRaceAsTheHudKeepsIt) {
    world.engine.Frame();
    // No frame runs between this snapshot and the reads of the HUD below, so the texts must match
    // exactly.
    const HudView v = view->CurrentView();
    EXPECT_TRUE(v.raceStarted);
    EXPECT_TRUE(v.buttonsShown);
    EXPECT_EQ(v.clockText.size(), 5u);  // mm:ss
    EXPECT_EQ(v.clockText, hud->GetGameTimeText());
    EXPECT_EQ(v.survivorText, hud->GetSurvivorText());
    EXPECT_EQ(v.stageText, "STAGE 1");
    EXPECT_GE(v.sinceStart, 0.0f);
    EXPECT_EQ(v.result, HudView::Result::None);
    // Ready right at the start: no cooldown left to show.
    EXPECT_FLOAT_EQ(v.attackFill, 0.0f);
}

TEST(MatchViewHudSkill, OnlyAnActiveSkillOpensTheButtonAndATapLocksIt) {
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
        // Each model gets a fresh world, because the model is chosen before the course loads and
        // the tap at the end of a case leaves the skill locked.
        matchtest::MatchWorld world;
        world.UseStages({matchtest::Stage(1, 90.0f, 10)}, 1);
        world.gameManager->SetCurrentModel(c.model);
        UIGame* hud = world.LoadCourse().GetUIGame();
        ASSERT_TRUE(world.RunUntil([&] { return hud->AreButtonsShown(); }, 30.0f));
        EXPECT_EQ(hud->IsSkillLocked(), !c.open);
        world.input().SetVirtualButton("Skill", true);
        // Two frames, as a virtual press counts only from the next poll.
        world.engine.RunFrames(2);
        // Holds for all four models: an open button is locked by the tap, and one that began
        // locked stays so.
        EXPECT_TRUE(hud->IsSkillLocked());
    }
}

}  // namespace
