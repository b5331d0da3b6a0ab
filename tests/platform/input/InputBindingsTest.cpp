/*
 * Turns JSON text into input bindings and checks both what is read and what the input system does
 * with it. The text passes through sf::ParseContent, whose file name argument can show up in error
 * messages, and then through sf::ReadInputBindings, which tests false on failure and puts the
 * reason in the caller's string. Two tests stop there and need no engine. The last hands the
 * result to the fixture's input system, where an injected key counts once a frame has polled it.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/input/InputBindings.h"

namespace {

TEST(InputBindings, ReadFromJsonWithDefaultsForMissingFields) {
    const auto json = sf::ParseContent(R"({
        "gamepadDeadZone": 0.3,
        "axes": [{"name": "Turn", "negative": ["q"], "positive": ["E"], "gamepadAxis": "RightX",
                  "snap": false}],
        "buttons": [{"name": "Jump", "keys": ["Space", "1"], "gamepad": ["North"]}]
    })",
                                       "bindings.json");
    std::string error;
    const auto b = sf::ReadInputBindings(json, error);
    ASSERT_TRUE(b) << error;
    EXPECT_FLOAT_EQ(b->gamepadDeadZone, 0.3f);
    ASSERT_EQ(b->axes.size(), 1u);
    // The JSON says "q" in lower case and still gives Key::Q, so the case of a letter makes no
    // difference here.
    EXPECT_EQ(b->axes[0].negativeKeys, std::vector<sf::Key>{sf::Key::Q});
    EXPECT_EQ(b->axes[0].gamepadAxis, sf::GamepadAxis::RightX);
    EXPECT_FALSE(b->axes[0].snap);
    // The JSON leaves sensitivity out, so 3 is the default.
    EXPECT_FLOAT_EQ(b->axes[0].sensitivity, 3.0f);
    ASSERT_EQ(b->buttons.size(), 1u);
    EXPECT_EQ(b->buttons[0].keys, (std::vector<sf::Key>{sf::Key::Space, sf::Key::Num1}));
    EXPECT_EQ(b->buttons[0].gamepadButtons,
              std::vector<sf::GamepadButton>{sf::GamepadButton::North});
}

TEST(InputBindings, BadDataIsRefusedWithAReason) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([])", "bindings.json: expected an object"},
        {R"({"axes": [{"name": "H", "positive": ["Nope"]}]})",
         "axes[0].positive[0]: unknown key \"Nope\""},
        {R"({"axes": [{"positive": ["A"]}]})", "axes[0].name: every axis and button needs a name"},
        {R"({"axes": [{"name": "H", "gamepadAxis": "Tilt"}]})",
         "axes[0].gamepadAxis: unknown gamepad axis"},
        {R"({"axes": [{"name": "H", "snap": 1}]})", "axes[0].snap: expected"},
        {R"({"axes": [{"name": "H", "gravity": "fast"}]})", "axes[0].gravity: expected a number"},
        {R"({"buttons": {"name": "B"}})", "buttons: expected an array"},
        {R"({"buttons": [{"name": "B", "gamepad": ["Z"]}]})",
         "buttons[0].gamepad[0]: unknown gamepad button"},
        {R"({"gamepadDeadZone": 1.0})", "gamepadDeadZone: must be below 1"},
        {R"({"buttons": [{"name": "B", "colour": 1}]})", "buttons[0].colour: unknown field"},
    };
    // The reason is searched for inside the message, so a case may give just its beginning, such
    // as "axes[0].snap: expected".
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(sf::ReadInputBindings(sf::ParseContent(text, "bindings.json"), error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

using BindingsWithInput = sftest::InputFixture;

TEST_F(BindingsWithInput, CustomBindingsDriveTheSystem) {
    std::string error;
    auto b = sf::ReadInputBindings(sf::ParseContent(R"({"axes": [{"name": "Turn", "negative": ["Q"],
                                                "positive": ["E"]}]})",
                                                    "bindings.json"),
                                   error);
    ASSERT_TRUE(b);
    input.SetBindings(*b);
    SendKey(sf::Key::Q, true);
    Frame();
    // Q is the axis's negative key and E is up, hence exactly -1.
    EXPECT_EQ(input.GetAxisRaw("Turn"), -1);
}

}  // namespace
