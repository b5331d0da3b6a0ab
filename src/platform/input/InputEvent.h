#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <variant>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace sf {

/// A key went down or up. Repeats of a held key carry `repeat` and change no state.
struct KeyEvent {
    Key key = Key::None;
    bool down = false;
    bool repeat = false;
};

/// The mouse's pointer id; touches count from 1.
inline constexpr int kMousePointerId = 0;

enum class PointerPhase : uint8_t {
    Down,
    Move,
    Up,
    /// The system took the pointer away (the app went to the background): an up without a tap.
    Cancel,
};

/// A mouse button or a finger. Positions are screen pixels, origin top-left, y down. The mouse
/// is pointer 0 and reports moves while no button is held (hover); touches use ids from 1.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;
    glm::vec2 position{0.0f};
};

/// Scroll amount; y positive away from the user.
struct WheelEvent {
    glm::vec2 delta{0.0f};
};

struct GamepadAxisEvent {
    int pad = 0;
    GamepadAxis axis = GamepadAxis::LeftX;
    /// Sticks -1..1 (right and up positive), triggers 0..1; before the dead zone.
    float value = 0;
};

struct GamepadButtonEvent {
    int pad = 0;
    GamepadButton button = GamepadButton::South;
    bool down = false;
};

struct GamepadConnectionEvent {
    int pad = 0;
    bool connected = false;
};

/// Sets a program-driven axis value (bots, scripts); it stays until set again.
struct VirtualAxisEvent {
    std::string name;
    float value = 0;
};

/// Presses or releases a program-driven button.
struct VirtualButtonEvent {
    std::string name;
    bool down = false;
};

struct QuitEvent {};

/// The window's drawable area changed, in the same units as pointer positions.
struct ResizeEvent {
    int width = 0;
    int height = 0;
};

/// The application went to the background or lost focus (true), or came back (false).
struct PauseEvent {
    bool paused = false;
};

using InputEvent = std::variant<KeyEvent, PointerEvent, WheelEvent, GamepadAxisEvent,
                                GamepadButtonEvent, GamepadConnectionEvent, VirtualAxisEvent,
                                VirtualButtonEvent, QuitEvent, ResizeEvent, PauseEvent>;

}  // namespace sf
