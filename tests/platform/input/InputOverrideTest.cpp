#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/input/FloatingJoystick.h"

namespace {

using InputOverride = sftest::InputFixture;

TEST_F(InputOverride, ValuesSetAfterThePollHoldForTheFrameOverTheDevices) {
    // What a replay does: after each poll, the recorded values replace what the keys said.
    bool override = true;
    const sf::ListenerId id = input.onPolled.AddListener([&] {
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);  // the key, read by the poll
        if (!override)
            return;
        input.OverrideAxis("Horizontal", 0.25f);
        input.OverrideButton("Attack", true, true, false);
    });
    SendKey(sf::Key::Left, true);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.25f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.25f);
    EXPECT_TRUE(input.GetButton("Attack"));
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    EXPECT_FALSE(input.GetButtonUp("Attack"));

    // The next poll without an override reads the devices again: the button, held by nothing,
    // goes up.
    override = false;
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_FALSE(input.GetButton("Attack"));
    EXPECT_TRUE(input.GetButtonUp("Attack"));
    input.onPolled.RemoveListener(id);

    // Out of range or not a number is clamped like any axis value; -0 stays -0.
    input.OverrideAxis("Vertical", 3.0f);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    input.OverrideAxis("Vertical", -0.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(input.GetAxisRaw("Vertical")),
              std::bit_cast<uint32_t>(-0.0f));
}

TEST(FloatingJoystickDrive, TakesTheValuesBitForBitAndAFingerCanStillTakeOver) {
    sf::FloatingJoystickSettings s;
    s.radius = 100;
    s.restPosition = {150, 900};
    sf::FloatingJoystick j(s);
    j.Drive({0.3f, -0.7f});
    EXPECT_EQ(j.Horizontal(), 0.3f);
    EXPECT_EQ(j.Vertical(), -0.7f);
    EXPECT_FALSE(j.held());
    // The knob shows the deflection around the rest position (screen y grows downwards).
    EXPECT_NEAR(j.handlePosition().x, 180.0f, 1e-4f);
    EXPECT_NEAR(j.handlePosition().y, 970.0f, 1e-4f);
    j.Drive({5.0f, std::nanf("")});
    EXPECT_EQ(j.Direction(), glm::vec2(1.0f, 0.0f));
    EXPECT_TRUE(j.HandlePointer({sf::PointerPhase::Down, 1, {400, 400}}));
    EXPECT_EQ(j.Direction(), glm::vec2(0.0f));
}

}  // namespace
