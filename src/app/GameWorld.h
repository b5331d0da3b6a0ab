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

/// Whether any content the engine loaded so far was broken; `error` gets the first error (a
/// line naming the file and the field).
bool FindContentError(sf::Engine& engine, std::string& error);

/// Chooses the stage in the profile, loads its course scene on top of the main scene (from
/// `courseText` when given, else from its file), makes it active and finds the match in it.
/// False, with the reason in `error`, when any of that fails or when any content loaded on
/// the way (the catalogues included) was broken: broken content is never played.
bool LoadMatchStage(sf::Engine& engine, GameManager& manager, int stage,
                    const std::string& courseText, LoadedStage& loaded, std::string& error);
