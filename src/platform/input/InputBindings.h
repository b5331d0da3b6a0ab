#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"
#include "platform/resources/ContentFile.h"

namespace sf {

/// A named axis made of key pairs, a gamepad axis and a program-set value. The raw value is the
/// input of largest magnitude among them; keys give -1, 0 or 1 (both directions held give 0).
struct AxisBinding {
    std::string name{};
    std::vector<Key> negativeKeys{};
    std::vector<Key> positiveKeys{};
    std::optional<GamepadAxis> gamepadAxis{};
    /// Units per second the smoothed value moves towards a non-zero raw value.
    float sensitivity = 3.0f;
    /// Units per second the smoothed value falls back to 0 when the raw value is 0.
    float gravity = 3.0f;
    /// Jump to 0 first when the raw value turns to the other side.
    bool snap = true;
};

/// A named button pressed by any of its keys or gamepad buttons (or by a program).
struct ButtonBinding {
    std::string name{};
    std::vector<Key> keys{};
    std::vector<GamepadButton> gamepadButtons{};
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    /// Stick deflections shorter than this (0..1) read 0; longer ones are rescaled so the
    /// value still starts at 0 and reaches 1 at full deflection. Radial, per stick.
    float gamepadDeadZone = 0.2f;
};

/// "Horizontal" (Left/A, Right/D, left stick x), "Vertical" (Down/S, Up/W, left stick y),
/// "Attack" (J, Space, pad South), "Skill" (K, E, pad East), "Submit" (Enter, keypad Enter,
/// pad South), "Cancel" (Escape, Backspace, the phone's Back, pad Back and Start).
InputBindings DefaultInputBindings();

/// Reads a bindings file through the content registry:
/// {"gamepadDeadZone": 0.2,
///  "axes": [{"name": "Horizontal", "negative": ["Left", "A"], "positive": ["Right", "D"],
///            "gamepadAxis": "LeftX", "sensitivity": 3, "gravity": 3, "snap": true}],
///  "buttons": [{"name": "Attack", "keys": ["J"], "gamepad": ["South"]}]}
/// Missing fields keep their defaults. Returns nothing and sets `error` to one line naming the
/// file and the field on a bad name, value or type.
std::optional<InputBindings> ReadInputBindings(const ContentFile& file, std::string& error);

}  // namespace sf
