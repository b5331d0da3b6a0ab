#pragma once

namespace sf {
class Engine;
}

/// Registers the game's content types once per process (safe from several threads).
void RegisterGameTypesOnce();

/// Adds the engine systems a match needs: physics, animation, input and the scene manager.
void AddGameSystems(sf::Engine& engine);
