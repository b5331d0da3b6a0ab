#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/input/FloatingJoystick.h"

namespace {

using sf::FloatingJoystick;
using sf::PointerEvent;
using sf::PointerPhase;

FloatingJoystick Make(float radius = 100, sf::ScreenRect region = {}) {
    sf::FloatingJoystickSettings s;
    s.radius = radius;
    s.region = region;
    s.restPosition = {150, 900};
    return FloatingJoystick(s);
}

TEST(FloatingJoystick, AppearsAtTheTouchFollowsClampedAndReturnsToZero) {
    FloatingJoystick j = Make();
    EXPECT_FALSE(j.held());
    EXPECT_EQ(j.center(), glm::vec2(150, 900));  // resting place

    ASSERT_TRUE(j.HandlePointer({PointerPhase::Down, 4, {400, 700}}));
    EXPECT_TRUE(j.held());
    EXPECT_EQ(j.pointerId(), 4);
    EXPECT_EQ(j.center(), glm::vec2(400, 700));
    EXPECT_EQ(j.handlePosition(), glm::vec2(400, 700));
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));

    // Right and up on the screen: positive horizontal and vertical.
    EXPECT_TRUE(j.HandlePointer({PointerPhase::Move, 4, {450, 670}}));
    EXPECT_FLOAT_EQ(j.Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(j.Vertical(), 0.3f);
    EXPECT_EQ(j.handlePosition(), glm::vec2(450, 670));

    // Past the radius the knob stops at the rim, in the drag's direction.
    j.HandlePointer({PointerPhase::Move, 4, {400 + 300, 700 + 400}});
    EXPECT_NEAR(j.Horizontal(), 0.6f, 1e-6f);
    EXPECT_NEAR(j.Vertical(), -0.8f, 1e-6f);
    EXPECT_NEAR(j.handlePosition().x, 460, 1e-3f);
    EXPECT_NEAR(j.handlePosition().y, 780, 1e-3f);
    j.HandlePointer({PointerPhase::Move, 4, {100, 700}});
    EXPECT_FLOAT_EQ(j.Horizontal(), -1);
    EXPECT_FLOAT_EQ(j.Vertical(), 0);

    EXPECT_TRUE(j.HandlePointer({PointerPhase::Up, 4, {100, 700}}));
    EXPECT_FALSE(j.held());
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));
    EXPECT_EQ(j.handleOffset(), glm::vec2(0, 0));
    EXPECT_EQ(j.center(), glm::vec2(150, 900));

    // The next touch starts a new joystick where it lands.
    j.HandlePointer({PointerPhase::Down, 5, {200, 300}});
    EXPECT_EQ(j.center(), glm::vec2(200, 300));
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));
}

TEST(FloatingJoystick, OnePointerAtATimeAndOnlyInsideItsRegion) {
    FloatingJoystick j = Make(50, {0, 500, 540, 500});  // lower left of a 1080 x 1000 screen
    EXPECT_FALSE(j.OnPointerDown(1, {700, 800}));       // right of the region (the buttons)
    EXPECT_FALSE(j.OnPointerDown(1, {100, 100}));       // above it
    EXPECT_FALSE(j.held());

    ASSERT_TRUE(j.OnPointerDown(1, {100, 800}));
    EXPECT_FALSE(j.HandlePointer({PointerPhase::Down, 2, {120, 820}}));  // a second finger
    EXPECT_FALSE(j.HandlePointer({PointerPhase::Move, 2, {200, 800}}));
    EXPECT_FALSE(j.HandlePointer({PointerPhase::Up, 2, {200, 800}}));
    EXPECT_TRUE(j.held());
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));

    // Once pressed, the drag may leave the region.
    j.OnDrag(1, {100, 400});
    EXPECT_FLOAT_EQ(j.Vertical(), 1);
    EXPECT_TRUE(j.HandlePointer({PointerPhase::Cancel, 1, {100, 400}}));
    EXPECT_FALSE(j.held());
    EXPECT_EQ(j.Vertical(), 0);
}

TEST(FloatingJoystick, DeadZoneAndSnapping) {
    sf::FloatingJoystickSettings s;
    s.radius = 100;
    s.deadZone = 0.2f;
    s.snapHorizontal = true;
    FloatingJoystick j(s);
    j.OnPointerDown(0, {500, 500});
    j.OnDrag(0, {510, 490});  // length 0.14
    EXPECT_EQ(j.Direction(), glm::vec2(0, 0));
    EXPECT_EQ(j.handleOffset(), glm::vec2(10, -10));  // the knob still shows the drag
    j.OnDrag(0, {530, 460});
    EXPECT_EQ(j.Horizontal(), 1);
    EXPECT_FLOAT_EQ(j.Vertical(), 0.4f);

    j.SetRadius(0);  // clamped to a usable radius, never a division by zero
    j.OnDrag(0, {530, 460});
    EXPECT_TRUE(std::isfinite(j.Vertical()));
}

// The path the HUD will use: pointer events from the input system routed to the model.
using JoystickWithInput = sftest::InputFixture;

TEST_F(JoystickWithInput, DrivenByInputPointers) {
    FloatingJoystick j = Make(80);
    input.onPointer += [&](const PointerEvent& e) { j.HandlePointer(e); };
    SendPointer(PointerPhase::Down, 300, 1500, 1);
    Frame();
    EXPECT_TRUE(j.held());
    SendPointer(PointerPhase::Move, 300, 1460, 1);
    Frame();
    EXPECT_FLOAT_EQ(j.Vertical(), 0.5f);
    input.Inject(sf::PauseEvent{true});  // the finger is lost with the app going away
    Frame();
    EXPECT_FALSE(j.held());
    EXPECT_EQ(j.Vertical(), 0);
}

}  // namespace
