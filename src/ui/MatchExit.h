#pragma once

namespace sf {
class Engine;
}

/// Leaves the match: what the exit buttons of the result and option panels do.
///
/// The way back to the lobby (the application object's DestroyGame: cover the screen, save,
/// unload the course, return to the lobby) is not built yet. Until it is, leaving ends the run,
/// as closing the window does; this is the one place that changes when it comes.
void LeaveMatch(sf::Engine& engine);
