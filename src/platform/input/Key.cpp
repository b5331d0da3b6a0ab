/*
 * Turns keys into names and names into keys through one table indexed by the enumeration's value.
 * Count and anything above it read as "None", while the reverse lookup refuses "None", so a
 * successful result is a real key.
 */
#include "platform/input/Key.h"

#include <array>

#include "platform/input/NameLookup.h"

namespace sf {
namespace {

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",     "A",           "B",       "C",         "D",    "E",         "F",
    "G",        "H",           "I",       "J",         "K",    "L",         "M",
    "N",        "O",           "P",       "Q",         "R",    "S",         "T",
    "U",        "V",           "W",       "X",         "Y",    "Z",         "Num0",
    "Num1",     "Num2",        "Num3",    "Num4",      "Num5", "Num6",      "Num7",
    "Num8",     "Num9",        "Left",    "Right",     "Up",   "Down",      "Space",
    "Enter",    "KeypadEnter", "Escape",  "Backspace", "Tab",  "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl",   "LeftAlt", "RightAlt",  "F1",   "F2",        "F3",
    "F4",       "F5",          "F6",      "F7",        "F8",   "F9",        "F10",
    "F11",      "F12",         "Back",
};

// A forgotten name would leave the last element empty and stop the build. The order of the names
// before it has to be kept by hand.
static_assert(kNames.back() == "Back", "one name per key, in the enumeration's order");

}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Relies on Num0 to Num9 being consecutive: "7" gives Num0 + 7, which is Num7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
    if (auto i = FindName(kNames, name); i && *i != 0)
        return static_cast<Key>(*i);
    return std::nullopt;
}

}  // namespace sf
