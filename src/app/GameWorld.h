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

/// The main scene of the game ("Scenes/Main": the application object, the screens, the camera
/// rig, the lobby and the stand), loaded as the world's first scene; its application object,
/// or null with the reason in `error` (a line naming the file and field of broken content).
GameManager* LoadMainScene(sf::Engine& engine, std::string& error);

/// Whether any content the engine loaded so far was broken; `error` gets the first error (a
/// line naming the file and the field).
bool FindContentError(sf::Engine& engine, std::string& error);

/// Makes `stage` the profile's current stage and starts a match of it down the road
/// (GameManager::StartGame: the cover closes, then the course loads on top of the main scene).
/// False, with the reason in `error`, when there is no such stage or content loaded so far was
/// broken: broken content is never played.
bool StartStage(GameManager& manager, int stage, std::string& error);

/// The match of a loaded course scene, or null.
Ingame* FindMatch(sf::Scene& course);
