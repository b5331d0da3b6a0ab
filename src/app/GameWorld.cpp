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
#include "platform/resources/Resources.h"
#include "platform/resources/DataFolder.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"

void RegisterGameTypesOnce() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterGameTypes(sf::TypeRegistry::Global()); });
}

void AddGameSystems(sf::Engine& engine) {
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

void UnlockNextStageOnClear(Ingame& match, GameManager& manager) {
    GameManager* gm = &manager;
    match.onGameClear.AddListener([gm] {
        const GameDifficultyData* stage = gm->GetCurrentDifficultyData();
        if (!stage)
            return;
        gm->SetCurrentMaxDifficultyDataIndex(stage->index + 1);
        gm->AddScoreToLeaderboard(stage->index, [](bool) {});
    });
}

bool LoadMatchStage(sf::Engine& engine, GameManager& manager, int stage,
                    const std::string& courseText, LoadedStage& loaded, std::string& error) {
    loaded = {};
    // The catalogues are loaded by now: a broken stage record or model template is named,
    // rather than the stage it might have been.
    if (FindContentError(engine, error))
        return false;
    loaded.record = manager.GetGameDifficultyData(stage);
    if (!loaded.record) {
        error = "no stage " + std::to_string(stage) + " (there are " +
                std::to_string(manager.GetGameDifficultyDataCount()) + ")";
        return false;
    }
    manager.SetCurrentDifficultyIndex(stage);
    const std::string& name = loaded.record->sceneName;
    sf::SceneManager& scenes = sf::SceneManager::Of(engine);
    loaded.course = courseText.empty()
                        ? scenes.LoadScene(name, sf::LoadSceneMode::Additive)
                        : scenes.LoadSceneFromString(courseText, name, sf::LoadSceneMode::Additive);
    if (!loaded.course) {
        if (!FindContentError(engine, error))
            error = "course scene '" + name + "' did not load";
        return false;
    }
    engine.SetActiveScene(*loaded.course);
    loaded.match = engine.FindComponent<Ingame>();
    if (!loaded.match) {
        error = "course scene '" + name + "' has no match";
        return false;
    }
    // What the match found wrong when it woke (templates, kinds, the start grid's size).
    return !FindContentError(engine, error);
}
