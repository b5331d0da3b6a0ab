#pragma once
#include <string_view>

namespace sf {
class Engine;
class Node;
}  // namespace sf

namespace sf::ui {

/// Whether an active node of that name in the loaded scenes is on the screen: its rectangle,
/// laid out for the current screen, overlaps it. A widget waiting out of view (a panel parked
/// far off) is not on the screen; a node outside any canvas covers the whole screen.
bool IsOnScreen(Engine& engine, std::string_view name);

/// The first node on the screen (as IsOnScreen has it) found by `path`: its name, or names of
/// its parents and then its own, as "Lobby/Play" or "PanelGoldADS/Card/Watch/WatchButton".
/// Null when no such node is on the screen. Its rectangle is FrameOf(node).rect.
const Node* FindOnScreen(Engine& engine, std::string_view path);

}  // namespace sf::ui
