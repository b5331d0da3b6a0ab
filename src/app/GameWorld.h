#pragma once
#include <filesystem>
#include <optional>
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

/// Installs the platform services of a run of the game: the settings of the content folder
/// with the environment's overrides, on the profile folder (none: in memory). False with
/// `error` when the settings are bad or the profile cannot be opened. Call it before the
/// application object is made and before the renderer is added.
bool InstallServices(sf::Engine& engine, const std::optional<std::filesystem::path>& profile,
                     std::string& error);

/// Until the result panels exist, a won match does what the clear panel will do with the
/// profile and the game services: it unlocks the next stage and posts the stage's number to
/// the leaderboard.
void UnlockNextStageOnClear(Ingame& match, GameManager& manager);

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
