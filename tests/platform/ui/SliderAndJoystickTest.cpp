#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"

namespace sftest {
namespace {

void ExpectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class Controls : public UIWorld {
protected:
    /// A volume slider: a track 800 x 80 units centred on the screen (400 x 40 pixels from
    /// x = 70), a fill and a 80-unit handle in a handle area of the track's size.
    void MakeSlider() {
        sf::Node* track =
            Panel("Volume", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 80}});
        slider = track->AddComponent<sf::ui::Slider>();
        sf::Node* fill = Panel("Fill", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        sf::Node* area =
            Widget("HandleArea", track, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        sf::Node* handle = Panel("Handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {80, 0}});
        slider->fillRect = fill->GetComponent<sf::ui::RectTransform>();
        slider->handleRect = handle->GetComponent<sf::ui::RectTransform>();
        slider->onValueChanged += [this](float v) { changes.push_back(v); };
        slider->SetValueWithoutNotify(0.5f);
    }
    sf::ui::Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(Controls, ASliderFollowsAClickAndADrag) {
    MakeSlider();
    EXPECT_TRUE(changes.empty());
    // The handle sits at the middle (270 px); the fill stretches to it.
    EXPECT_NEAR(RectOf(slider->handleRect->node()).x + 20, 270, 1e-3f);
    EXPECT_NEAR(RectOf(slider->fillRect->node()).width, 200, 1e-3f);

    // A click on the track at a quarter jumps there at once.
    Down(170, 480);
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.25f, 1e-5f);
    // Dragging follows from the first pixel and clamps at the ends.
    Move(175, 480);
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.2625f, 1e-5f);
    Move(900, 470);
    Up(900, 470);
    Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_NEAR(RectOf(slider->fillRect->node()).width, 400, 1e-3f);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);

    // Grabbing the handle off its centre keeps the offset: no jump on the press.
    Down(460, 480);  // the handle spans 450..490 at value 1
    Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    Move(360, 480);
    Up(360, 480);
    Frame();
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-5f);

    // Setting the same value raises nothing; an uninteractable slider ignores pointers.
    changes.clear();
    slider->SetValue(0.75f);
    EXPECT_TRUE(changes.empty());
    slider->SetInteractable(false);
    Tap(100, 480);
    EXPECT_NEAR(slider->GetValue(), 0.75f, 1e-5f);
}

TEST_F(Controls, AVerticalSliderFillsFromTheBottom) {
    MakeSlider();
    slider->direction = sf::ui::SliderDirection::BottomToTop;
    slider->SetValue(0.25f);
    const sf::ScreenRect track = RectOf(slider->node());
    const sf::ScreenRect fill = RectOf(slider->fillRect->node());
    EXPECT_NEAR(fill.y + fill.height, track.y + track.height, 1e-3f);
    EXPECT_NEAR(fill.height, track.height * 0.25f, 1e-3f);
}

class JoystickTest : public UIWorld {
protected:
    JoystickTest() {
        // The left half of the screen below the top quarter starts the joystick.
        area = Panel("JoystickArea", nullptr, {{0, 0.25f}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                     {1, 1, 1, 0});
        sf::Node* base =
            Panel("Base", area, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {300, 300}});
        sf::Node* knob =
            Panel("Knob", base, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}});
        // The widget is added last: it finds its base and knob in place.
        joystick = new sf::ui::Joystick;
        joystick->radius = 100;  // 50 px on this screen
        joystick->background = base->GetComponent<sf::ui::RectTransform>();
        joystick->handle = knob->GetComponent<sf::ui::RectTransform>();
        area->AddComponent(std::unique_ptr<sf::Component>(joystick));
    }
    sf::Node* area = nullptr;
    sf::ui::Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, DeflectionFollowsTheFingerWithinTheRadius) {
    sf::Node* base = joystick->background->node();
    EXPECT_FALSE(base->activeSelf());  // hidden until held

    Down(100, 600, 1);
    Frame();
    ASSERT_TRUE(joystick->held());
    EXPECT_TRUE(base->activeSelf());
    ExpectNear(joystick->background->position(), {100, 600});
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));

    // Half the radius to the right, then far up: clamped to full deflection, knob on the rim.
    Move(125, 600, 1);
    Frame();
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-5f);
    Move(100, 300, 1);
    Frame();
    EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-5f);
    ExpectNear(joystick->handle->position(), {100, 550});

    // A second finger on the joystick's area does not take it over.
    Down(200, 700, 2);
    Move(250, 700, 2);
    Frame();
    EXPECT_NEAR(joystick->Vertical(), 1.0f, 1e-5f);
    EXPECT_EQ(joystick->model().pointerId(), 1);

    Up(100, 300, 1);
    Frame();
    EXPECT_FALSE(joystick->held());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(base->activeSelf());
    // A press outside its area (the right half) leaves it alone.
    Down(400, 600, 3);
    Frame();
    EXPECT_FALSE(joystick->held());
}

TEST_F(JoystickTest, ShownAtRestItReturnsThereAndHidingTheWidgetLetsGo) {
    joystick->hideWhenReleased = false;
    const glm::vec2 rest = joystick->background->position();
    Down(60, 400, 1);
    Move(60, 450, 1);
    Frame();
    EXPECT_NEAR(joystick->Vertical(), -1.0f, 1e-5f);
    area->SetActive(false);
    EXPECT_FALSE(joystick->held());
    area->SetActive(true);
    ExpectNear(joystick->background->position(), rest);
    ExpectNear(joystick->handle->position(), rest);
}

}  // namespace
}  // namespace sftest
