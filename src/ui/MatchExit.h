#pragma once

namespace sf {
class Engine;
}

/// Leaves the match: what the exit buttons of the result and option panels do. The
/// application object covers the screen, saves, unloads the course and returns to the lobby
/// (GameManager::DestroyGame); without one (a course played on its own) the run ends instead.
void LeaveMatch(sf::Engine& engine);
