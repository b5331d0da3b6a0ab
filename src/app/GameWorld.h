#pragma once
#include <string>

class GameDifficultyData;
class GameManager;
class Ingame;

namespace sf {
class Engine;
class Scene;
}  // namespace sf

/// Registers the game's content types once per process (safe from several threads).
void RegisterGameTypesOnce();

/// Adds the engine systems a match needs: physics, animation, input and the scene manager.
void AddGameSystems(sf::Engine& engine);

/// A stage loaded for play: its record, its course scene and the match in it.
struct LoadedStage {
    const GameDifficultyData* record = nullptr;
    sf::Scene* course = nullptr;
    Ingame* match = nullptr;
};

/// Chooses the stage in the profile, loads its course scene on top of the main scene (from
/// `courseText` when given, else from its file), makes it active and finds the match in it.
/// False, with the reason in `error`, when any of that fails.
bool LoadMatchStage(sf::Engine& engine, GameManager& manager, int stage,
                    const std::string& courseText, LoadedStage& loaded, std::string& error);
