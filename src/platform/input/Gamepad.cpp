/*
 * Converts gamepad buttons and axes to text names and back through two tables indexed by the
 * enumerator's value, so the enumerations and the tables must keep the same order.
 */
#include "platform/input/Gamepad.h"

#include <array>

#include "platform/input/NameLookup.h"

namespace sf {
namespace {

constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames = {
    "South",         "East",   "West",      "North",      "Back",
    "Guide",         "Start",  "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown",  "DPadLeft",   "DPadRight",
};

constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

// A table with too few names would end in empty views, so checking the last entry catches a button
// or axis added without its name.
static_assert(kButtonNames.back() == "DPadRight" && kAxisNames.back() == "RightTrigger",
              "one name per button and axis, in the enumerations' order");

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
    // GamepadButton::Count becomes 15, one past the table's end, and so reads "None".
    const auto i = static_cast<size_t>(button);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view("None");
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    if (auto i = FindName(kButtonNames, name))
        return static_cast<GamepadButton>(*i);
    return std::nullopt;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("None");
}

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    if (auto i = FindName(kAxisNames, name))
        return static_cast<GamepadAxis>(*i);
    return std::nullopt;
}

}  // namespace sf
