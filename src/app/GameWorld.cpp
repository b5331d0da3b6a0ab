/*
 * Builds a playable world on an engine step by step and starts a match in it. A caller registers
 * the types, adds the systems, installs the services, loads the main scene and passes the
 * GameManager it gets back to StartStage; once the course scene is in, FindMatch searches it.
 * Content errors collect in the engine's Resources, and both the scene load and the stage start
 * consult them.
 */
#include "app/GameWorld.h"

#include <mutex>

#include "app/GameManager.h"
#include "app/GameTypes.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"

void RegisterGameTypesOnce() {
    static std::once_flag once;
    // Threads that arrive during the first registration wait in call_once until it is done, so
    // none goes on with a half-filled global registry.
    std::call_once(once, [] { RegisterGameTypes(sf::TypeRegistry::Global()); });
}

void AddGameSystems(sf::Engine& engine) {
    // Physics and input are added only when absent, so an engine that has them keeps its own.
    if (!engine.GetSystem<sf::PhysicsWorld>())
        engine.AddSystem<sf::PhysicsWorld>();
    sf::AnimationSystem::Of(engine);
    if (!engine.GetSystem<sf::Input>())
        engine.AddSystem<sf::Input>();
    sf::SceneManager::Of(engine);
}

bool FindContentError(sf::Engine& engine, std::string& error) {
    const sf::Resources& resources = sf::Resources::Of(engine);
    if (resources.errors().empty())
        return false;
    error = resources.errors().front();
    // With an error count of 3 the text ends in "(and 2 more content errors)".
    if (resources.errorCount() > 1)
        error += " (and " + std::to_string(resources.errorCount() - 1) + " more content errors)";
    return true;
}

bool InstallServices(sf::Engine& engine, const std::optional<std::filesystem::path>& profile,
                     std::string& error) {
    sf::ServiceSettings settings;
    if (!sf::ServiceSettings::Load(sf::DataFolder::Default(), settings, error) ||
        !settings.ApplyEnvironment(error))
        return false;
    if (sf::Services::Install(engine, settings, profile, error))
        return true;
    if (profile)
        error = "profile folder " + profile->string() + ": " + error;
    return false;
}

GameManager* LoadMainScene(sf::Engine& engine, std::string& error) {
    sf::Scene* main = sf::SceneManager::Of(engine).LoadScene("Main");
    // Asked before the scene pointer is looked at, so a content error wins over the vaguer
    // messages below.
    if (FindContentError(engine, error))
        return nullptr;
    GameManager* manager = nullptr;
    if (main)
        for (const auto& root : main->roots())
            if ((manager = root->GetComponentInChildren<GameManager>()))
                break;
    if (!manager)
        error = main ? "the main scene has no application object" : "the main scene did not load";
    return manager;
}

bool StartStage(GameManager& manager, int stage, std::string& error) {
    // The catalogues are loaded by now: a broken stage record or model template is named,
    // rather than the stage it might have been.
    if (FindContentError(manager.engine(), error))
        return false;
    if (!manager.GetGameDifficultyData(stage)) {
        error = "no stage " + std::to_string(stage) + " (there are " +
                std::to_string(manager.GetGameDifficultyDataCount()) + ")";
        return false;
    }
    // StartGame takes no stage argument, so the index has to be set before it.
    manager.SetCurrentDifficultyIndex(stage);
    manager.StartGame();
    return true;
}

Ingame* FindMatch(sf::Scene& course) {
    for (const auto& root : course.roots())
        if (Ingame* match = root->GetComponentInChildren<Ingame>())
            return match;
    return nullptr;
}
