#pragma once
#include <string_view>

namespace sf {
class Engine;
}

namespace sf::ui {

/// Whether an active node of that name in the loaded scenes is on the screen: its rectangle,
/// laid out for the current screen, overlaps it. A widget waiting out of view (a panel parked
/// far off) is not on the screen; a node outside any canvas covers the whole screen.
bool IsOnScreen(Engine& engine, std::string_view name);

}  // namespace sf::ui
