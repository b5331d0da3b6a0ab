/*
 * Checks how key, gamepad and virtual input turns into named axes and buttons, read from the state
 * that the input system shows after a poll. Input is queued with SendKey, Inject or the SetVirtual
 * calls and changes nothing until Frame runs the next poll, so the tests send first, call Frame,
 * and only then read. Edges such as GetKeyDown belong to the poll just made, and a further Frame
 * clears them. Names such as Horizontal and Attack come from the default bindings, which the last
 * test replaces while a key is held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace {

using sf::Key;
using sftest::InputFixture;

using InputKeys = InputFixture;

TEST_F(InputKeys, RawAxesFromArrowsAndWasdCancelWhenBothHeld) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{Key::Left}, -1, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::D}, 1, 0},
        {{Key::Up}, 0, 1},
        {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::S}, 0, -1},
        {{Key::Left, Key::Right}, 0, 0},  // opposite keys cancel
        {{Key::A, Key::Right}, 0, 0},     // across the two layouts too
        {{Key::Left, Key::A}, -1, 0},     // the same side twice is still 1
        {{Key::W, Key::D}, 1, 1},
        {{Key::Up, Key::S, Key::Left}, -1, 0},
    };
    // One input object serves the whole table, so each row has to release its keys and poll again;
    // a key left down would leak into the next row's result.
    for (const Case& c : cases) {
        std::string label;
        for (Key k : c.held)
            label += std::string(sf::KeyName(k)) + " ";
        // The rows share the same checks, so a failure message needs the held keys to tell which
        // row broke.
        SCOPED_TRACE(label);
        for (Key k : c.held)
            SendKey(k, true);
        Frame();
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.vertical);
        for (Key k : c.held)
            SendKey(k, false);
        Frame();
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
    }
}

TEST_F(InputKeys, DownAndUpEdgesLastExactlyOneFrame) {
    SendKey(Key::J, true);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::J));
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    EXPECT_TRUE(input.GetButton("Attack"));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::J));
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_FALSE(input.GetButtonDown("Attack"));
    EXPECT_TRUE(input.GetButton("Attack"));

    // A repeat of a held key is no new press; a second down without repeat neither.
    input.Inject(sf::KeyEvent{Key::J, true, true});
    SendKey(Key::J, true);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::J));
    EXPECT_FALSE(input.GetButtonDown("Attack"));

    SendKey(Key::J, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::J));
    EXPECT_FALSE(input.GetKey(Key::J));
    EXPECT_TRUE(input.GetButtonUp("Attack"));
    EXPECT_FALSE(input.GetButton("Attack"));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::J));
    EXPECT_FALSE(input.GetButtonUp("Attack"));
}

// Edges have to come from the events themselves: K is up at the poll before and again at this one,
// so comparing the two held states would lose the tap.
TEST_F(InputKeys, TapInsideOneFrameShowsBothEdges) {
    SendKey(Key::K, true);
    SendKey(Key::K, false);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::K));
    EXPECT_TRUE(input.GetKeyUp(Key::K));
    EXPECT_FALSE(input.GetKey(Key::K));
    EXPECT_TRUE(input.GetButtonDown("Skill"));
    EXPECT_TRUE(input.GetButtonUp("Skill"));
    EXPECT_FALSE(input.GetButton("Skill"));
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Skill"));
    EXPECT_FALSE(input.GetButtonUp("Skill"));
}

// A button's edges follow the combined state of its bindings: Attack goes down with the first of
// J, Space and South and comes up with the last one released.
TEST_F(InputKeys, ButtonWithSeveralInputsHasOneEdgePair) {
    SendKey(Key::J, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    SendKey(Key::Space, true);  // a second binding while the first is held
    input.Inject(sf::GamepadButtonEvent{0, sf::GamepadButton::South, true});
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Attack"));
    // Two of the three held inputs go up here, and Space alone must keep Attack held.
    SendKey(Key::J, false);
    input.Inject(sf::GamepadButtonEvent{0, sf::GamepadButton::South, false});
    Frame();
    EXPECT_FALSE(input.GetButtonUp("Attack"));
    EXPECT_TRUE(input.GetButton("Attack"));
    SendKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Attack"));

    // Each default button answers to its keyboard shortcut.
    for (auto [key, name] : std::vector<std::pair<Key, const char*>>{
             {Key::E, "Skill"}, {Key::Enter, "Submit"}, {Key::Escape, "Cancel"}}) {
        SCOPED_TRACE(name);
        SendKey(key, true);
        Frame();
        EXPECT_TRUE(input.GetButtonDown(name));
        SendKey(key, false);
        Frame();
        EXPECT_TRUE(input.GetButtonUp(name));
    }
}

TEST_F(InputKeys, VirtualAxisAndButtonTakeTheSamePathAsDevices) {
    input.SetVirtualAxis("Horizontal", 0.4f);
    input.SetVirtualButton("Attack", true);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);  // applied by the next poll, like a key
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.4f);
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.4f);  // kept until set again
    EXPECT_FALSE(input.GetButtonDown("Attack"));
    EXPECT_TRUE(input.GetButton("Attack"));

    SendKey(Key::Left, true);  // a full key press outweighs the smaller program value
    Frame();
    // The value furthest from zero wins: the key's 1 beats 0.4. Adding the two would give -0.6
    // instead.
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1);
    SendKey(Key::Left, false);
    input.SetVirtualAxis("Horizontal", 7.0f);  // clamped
    input.SetVirtualButton("Attack", false);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(input.GetButtonUp("Attack"));

    input.SetVirtualAxis("Lean", -0.5f);  // a name no binding knows
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Lean"), -0.5f);
}

// The raw axis jumps to its target while the smoothed one moves towards it by 3/60 = 0.05 per
// frame, so the expected values are counts of frames times 0.05.
TEST_F(InputKeys, SmoothedAxisEasesAndSnapsThroughZero) {
    SendKey(Key::Right, true);
    Frame();  // first poll: no time has passed yet
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
    for (int i = 0; i < 10; ++i)
        Frame();  // 10 frames of 1/60 s at 3 units/s
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);
    // Thirty more steps of 0.05 would add up to 2.0, so this also shows that the easing stops
    // exactly at the raw value.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 1);

    SendKey(Key::Right, false);
    SendKey(Key::Left, true);
    Frame();  // reversing jumps to 0 first, then eases
    // Easing straight from 1 would give 0.95 here; starting over from 0, one step towards -1 gives
    // -0.05.
    EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);
    SendKey(Key::Left, false);
    // The way back from -0.05 must land on 0 itself and stay there without swinging past, hence
    // the exact comparison.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST_F(InputKeys, GamepadStickWithRadialDeadZone) {
    // Both axes go in before a single poll because the dead zone is measured on the length of the
    // pair, not on x and y apart.
    const auto stick = [&](float x, float y) {
        input.Inject(sf::GamepadAxisEvent{3, sf::GamepadAxis::LeftX, x});
        input.Inject(sf::GamepadAxisEvent{3, sf::GamepadAxis::LeftY, y});
        Frame();
    };
    stick(0.15f, 0.1f);  // length 0.18 < 0.2
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
    // The rest of the range is stretched so that the value grows from 0 at the edge of the dead
    // zone and still reaches (1 - 0.2) / 0.8 = 1 at full deflection.
    stick(0.6f, 0.0f);  // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.5f, 1e-5f);
    stick(0.0f, -1.0f);
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), -1.0f, 1e-5f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    stick(0.6f, 0.8f);  // full deflection on a diagonal keeps its direction
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.6f, 1e-5f);
    EXPECT_NEAR(input.GetAxisRaw("Vertical"), 0.8f, 1e-5f);
    // No connection event was sent for pad 3; its axis events alone make it count.
    EXPECT_EQ(input.GetGamepadCount(), 1);

    // A pad that goes away releases its stick and buttons.
    input.Inject(sf::GamepadButtonEvent{3, sf::GamepadButton::East, true});
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Skill"));
    // The stick was last reported at (0.6, 0.8) and East is still down. No event takes them back,
    // so the disconnection alone has to clear both.
    input.Inject(sf::GamepadConnectionEvent{3, false});
    Frame();
    EXPECT_EQ(input.GetGamepadCount(), 0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(input.GetButtonUp("Skill"));
}

TEST_F(InputKeys, UnknownNamesReadZeroAndWarnOnce) {
    sf::LogCapture log;
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizonal"), 0);
    EXPECT_EQ(input.GetAxis("Horizonal"), 0);
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    // Three reads give two warnings: both reads of the unknown axis share one, and the unknown
    // button adds the other.
    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("[Input] unknown axis \"Horizonal\""));
}

TEST_F(InputKeys, RebindingKeepsHeldStateWithoutFalseEdges) {
    SendKey(Key::J, true);
    Frame();
    sf::InputBindings b = sf::DefaultInputBindings();
    // The checks below rely on the first default button being Attack.
    b.buttons[0].keys = {Key::J, Key::L};
    input.SetBindings(b);
    Frame();
    EXPECT_TRUE(input.GetButton("Attack"));
    EXPECT_FALSE(input.GetButtonDown("Attack"));
    // J goes up and L goes down before the same poll. Attack is held at the polls on either side,
    // so the moment between the two events must not show as an up edge.
    SendKey(Key::J, false);
    SendKey(Key::L, true);
    Frame();
    EXPECT_TRUE(input.GetButton("Attack"));
    EXPECT_FALSE(input.GetButtonUp("Attack"));
}

}  // namespace
