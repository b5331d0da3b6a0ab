/*
 * Checks that input bindings are read from JSON, with defaults for fields left out, and that bad
 * data is refused with a message. ReadInputBindings returns a result that tests false on refusal
 * and puts the reason in error. The last test takes the whole path: text is parsed, the bindings
 * go to the input system, and a key press moves the named axis.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "InputFixture.h"
#include "platform/input/InputBindings.h"

namespace {

TEST(InputBindings, ReadFromJsonWithDefaultsForMissingFields) {
    const auto json = nlohmann::json::parse(R"({
        "gamepadDeadZone": 0.3,
        "axes": [{"name": "Turn", "negative": ["q"], "positive": ["E"], "gamepadAxis": "RightX",
                  "snap": false}],
        "buttons": [{"name": "Jump", "keys": ["Space", "1"], "gamepad": ["North"]}]
    })");
    std::string error;
    const auto b = sf::ReadInputBindings(json, error);
    ASSERT_TRUE(b) << error;
    EXPECT_FLOAT_EQ(b->gamepadDeadZone, 0.3f);
    ASSERT_EQ(b->axes.size(), 1u);
    // Given as lower-case q in the text: the case of a key name does not matter here.
    EXPECT_EQ(b->axes[0].negativeKeys, std::vector<sf::Key>{sf::Key::Q});
    EXPECT_EQ(b->axes[0].gamepadAxis, sf::GamepadAxis::RightX);
    EXPECT_FALSE(b->axes[0].snap);
    // Not in the JSON, so this is the default.
    EXPECT_FLOAT_EQ(b->axes[0].sensitivity, 3.0f);
    ASSERT_EQ(b->buttons.size(), 1u);
    EXPECT_EQ(b->buttons[0].keys, (std::vector<sf::Key>{sf::Key::Space, sf::Key::Num1}));
    EXPECT_EQ(b->buttons[0].gamepadButtons,
              std::vector<sf::GamepadButton>{sf::GamepadButton::North});
}

TEST(InputBindings, BadDataIsRefusedWithAReason) {
    // Each pair holds a JSON text and a fragment its error message must contain; adding a case
    // needs just a new row.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([])", "must be an object"},
        {R"({"axes": [{"name": "H", "positive": ["Nope"]}]})", "unknown key \"Nope\""},
        {R"({"axes": [{"positive": ["A"]}]})", "needs a name"},
        {R"({"axes": [{"name": "H", "gamepadAxis": "Tilt"}]})", "unknown gamepad axis"},
        {R"({"axes": [{"name": "H", "snap": 1}]})", "true or false"},
        {R"({"axes": [{"name": "H", "gravity": "fast"}]})", "must be a number"},
        {R"({"buttons": {"name": "B"}})", "must be a list"},
        {R"({"buttons": [{"name": "B", "gamepad": ["Z"]}]})", "unknown gamepad button"},
        {R"({"gamepadDeadZone": 1.0})", "gamepadDeadZone"},
    };
    for (const auto& [text, reason] : cases) {
        // Names the failing text, since all cases share the checks below.
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(sf::ReadInputBindings(nlohmann::json::parse(text), error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

using BindingsWithInput = sftest::InputFixture;

TEST_F(BindingsWithInput, CustomBindingsDriveTheSystem) {
    std::string error;
    auto b =
        sf::ReadInputBindings(nlohmann::json::parse(R"({"axes": [{"name": "Turn", "negative": ["Q"],
                                            "positive": ["E"]}]})"),
                              error);
    ASSERT_TRUE(b);
    input.SetBindings(*b);
    SendKey(sf::Key::Q, true);
    Frame();
    // Q is the negative key, so holding it alone gives -1.
    EXPECT_EQ(input.GetAxisRaw("Turn"), -1);
}

}  // namespace
