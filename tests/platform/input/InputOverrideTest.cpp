#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "InputFixture.h"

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

TEST_F(InputOverride, WithoutDevicePointersOnlyThePointersAppliedCount) {
    int heard = 0;
    const sf::ListenerId id =
        input.onPointer.AddListener([&](const sf::PointerEvent&) { ++heard; });
    input.SetDevicePointers(false);
    SendPointer(sf::PointerPhase::Down, 10, 20, 1);  // a finger on the screen: not the replay's
    Frame();
    EXPECT_EQ(input.GetPointerCount(), 0);
    EXPECT_EQ(heard, 0);

    input.ApplyPointerEvent({sf::PointerPhase::Down, 2, {30, 40}});
    EXPECT_EQ(heard, 1);
    ASSERT_NE(input.FindPointer(2), nullptr);
    EXPECT_TRUE(input.FindPointer(2)->held);
    // Going to the background lifts the devices' pointers, not these.
    input.Inject(sf::PauseEvent{true});
    Frame();
    ASSERT_NE(input.FindPointer(2), nullptr);
    EXPECT_TRUE(input.FindPointer(2)->held);

    input.SetDevicePointers(true);
    SendPointer(sf::PointerPhase::Down, 10, 20, 1);
    Frame();
    EXPECT_NE(input.FindPointer(1), nullptr);
    input.onPointer.RemoveListener(id);
}

}  // namespace
