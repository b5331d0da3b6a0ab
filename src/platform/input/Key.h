#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace sf {

/// A physical key, named after its place on a US keyboard (so WASD stays WASD on any layout).
enum class Key : uint8_t {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Left,
    Right,
    Up,
    Down,
    Space,
    Enter,
    KeypadEnter,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    /// The phone's system back button.
    Back,
    Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

/// "A", "Num1", "Left", "Space", ...; "None" for keys out of range.
std::string_view KeyName(Key key);
/// The key with that name (case-insensitive); single digits "0".."9" also name the number keys.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace sf
