#pragma once
#include <memory>
#include <string>
#include <vector>

#include "match/Events.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "runners/Model.h"
#include "runners/ModelDatabase.h"
#include "runners/SkillManager.h"
#include "toolkit/Pooler.h"
#include "toolkit/VTXGrid.h"

namespace sf {
class Engine;
}
class Actor;
class Goal;
class Skill;
class Ingame;
class StartLine;

/// The runner roster of one match: equips every runner with a model, holds the runners back
/// until the ready phase, drops them one by one onto shuffled start cells and keeps the list of
/// placed, living runners.
class ActorManager {
public:
    static constexpr float MIN_SPAWN_DELAY = 0.1f;   ///< shortest gap between two placements
    static constexpr float MAX_SPAWN_DELAY = 0.35f;  ///< longest gap

    /// Raised with the number of placed, living runners after each death.
    IntEvent onChangedActors;

    /// Pooled models live in the scene named `sceneName`.
    ActorManager(Ingame* ingame, Veltrix::VTXGrid* startGrid, StartLine* startLine, Goal* goal,
                 const std::string& sceneName);
    ~ActorManager();
    ActorManager(const ActorManager&) = delete;
    ActorManager& operator=(const ActorManager&) = delete;

    /// Equips the runner with a copy of that model, parks it off the course and queues it. A
    /// model kind without a template is a content error (reported to the engine's Resources).
    void RegisterSpawnList(Actor* actor, ModelDatabase::ModelType modelType);
    /// Places every queued runner, one start cell each, a random gap apart.
    sf::Routine SpawnActors();

    /// Placed runners that have not died, in placement order (live list).
    const std::vector<Actor*>& GetActors() const { return actors; }
    int GetActorCount() const { return static_cast<int>(actors.size()); }
    int GetSpawnCount() const { return static_cast<int>(spawnList.size()); }
    /// Cells of the start grid, one per runner.
    int GetCellCount() const;

private:
    struct Subscription {
        sf::Ref<Actor> actor;
        sf::ListenerId id;
    };

    void OnDeath(Actor* actor);

    Ingame* ingame;
    sf::Ref<Veltrix::VTXGrid> startGrid;
    sf::Ref<Goal> goal;
    sf::Ref<StartLine> startLine;
    std::unique_ptr<SkillManager> skillManager;
    std::vector<std::unique_ptr<Skill>> skills;  ///< the runners' own skills, for the match
    int modelPoolCount = 10;
    Veltrix::Pooler<Model> modelPooler;
    std::vector<Actor*> actors;
    std::vector<int> gridIndices;
    std::vector<Actor*> spawnList;
    float currentTime = 0.0f;
    float randomSpawnTime = 0.0f;
    sf::Engine& engine;
    std::vector<Subscription> subscriptions;
};
