#pragma once
#include <memory>
#include <string>
#include <vector>
#include "RunUntil.h"

#include "app/Account.h"
#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "match/GameDifficultyData.h"
#include "match/GameDifficultyDatabase.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace matchtest {

inline sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

/// A stage record made in code.
inline std::shared_ptr<GameDifficultyData> Stage(
    int index, float gameTime, int reward,
    std::vector<GameDifficultyData::EnemySpawnData> enemies = {}) {
    auto stage = std::make_shared<GameDifficultyData>();
    stage->index = index;
    stage->sceneName = "Course1";
    stage->gameTime = gameTime;
    stage->reward = reward;
    stage->aggresion = stage->reactionDelayMult = stage->persistence = 1.0f;
    stage->enemySpawnDatas = std::move(enemies);
    return stage;
}

/// A headless world with the game's systems and the main scene's application object, loaded
/// from the real data. LoadCourse() then loads a course on top, as a match does.
class MatchWorld {
public:
    explicit MatchWorld(sf::EngineSettings settings = Deterministic()) : engine(settings) {
        RegisterGameTypesOnce();
        AddGameSystems(engine);
        engine.SetActiveScene(engine.CreateScene("Main"));
        gameManager = engine.CreateNode("GameManager")->AddComponent<GameManager>();
        // A returning player's: the first match's tutorial card would take the HUD's touches.
        gameManager->SetTutorialDone();
    }

    /// Plays the given stages instead of the authored ones.
    void UseStages(std::vector<GameDifficultyDatabase::DataRef> stages, int current) {
        gameManager->SetGameDifficultyDatabase(
            std::make_unique<GameDifficultyDatabase>(std::move(stages)));
        gameManager->SetCurrentDifficultyIndex(current);
    }

    Ingame& LoadCourse(const std::string& name = "Course1") {
        sf::Scene* scene =
            sf::SceneManager::Of(engine).LoadScene(name, sf::LoadSceneMode::Additive);
        course = scene;
        engine.SetActiveScene(*scene);
        ingame = engine.FindComponent<Ingame>();
        return *ingame;
    }

    sf::Input& input() { return *engine.GetSystem<sf::Input>(); }
    /// Holds the raw axes as a keyboard would, from the next frame on.
    void Steer(float horizontal, float vertical) {
        input().SetVirtualAxis("Horizontal", horizontal);
        input().SetVirtualAxis("Vertical", vertical);
    }

    /// Runs frames until the predicate holds; false after `limit` seconds.
    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }

    sf::Engine engine;
    GameManager* gameManager = nullptr;
    sf::Scene* course = nullptr;
    Ingame* ingame = nullptr;
};

}  // namespace matchtest
