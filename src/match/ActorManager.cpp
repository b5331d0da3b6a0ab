#include "match/ActorManager.h"

#include <algorithm>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "match/StartLine.h"
#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "runners/Actor.h"
#include "runners/skills/Skill.h"

namespace {
/// Where registered runners wait, away from the course, until they are placed.
constexpr glm::vec3 kParkingPosition{0.0f, 0.0f, -75.0f};
/// Height above its cell from which a runner drops onto the grid.
constexpr float kEmergeHeight = 10.5f;
}  // namespace

ActorManager::ActorManager(Ingame* ingame, Veltrix::VTXGrid* startGrid, StartLine* startLine,
                           Goal* goal, const std::string& sceneName)
    : ingame(ingame),
      startGrid(startGrid),
      goal(goal),
      startLine(startLine),
      engine(*sf::Engine::Current()) {
    modelPoolCount = 10;
    if (startGrid) {
        startGrid->UpdateCellMatrix();
        // Spawning runs in play: its lists are sized now, while the course loads.
        gridIndices.reserve(static_cast<size_t>(startGrid->GetCellCount()));
    }
    skillManager = std::make_unique<SkillManager>();
    for (const auto& [type, origin] : GameManager::Instance()->GetAllModels())
        modelPooler.AddPool(origin, modelPoolCount, sceneName);
    modelPooler.PoolAll();
}

ActorManager::~ActorManager() {
    for (const Subscription& s : subscriptions)
        if (Actor* actor = s.actor.get())
            actor->ondeath.RemoveListener(s.id);
}

void ActorManager::RegisterSpawnList(Actor* actor, ModelDatabase::ModelType modelType) {
    spawnList.push_back(actor);
    // Every queued runner moves to the placed list in play.
    actors.reserve(spawnList.capacity());
    Model* origin = GameManager::Instance()->GetModel(modelType);
    if (!origin) {
        sf::Resources& resources = sf::Resources::Current();
        resources.ReportError(resources.dataFolder().root().string() +
                              "/Model: no character model template of the kind " +
                              std::string(ModelDatabase::ToString(modelType)) + " for '" +
                              actor->node()->name() + "'");
    }
    Model* model = modelPooler.Get(origin);
    // A fresh skill of the model's kind for this runner alone; the roster keeps it for the
    // match. A model without a skill leaves the runner without one.
    Skill* skill = nullptr;
    if (model && model->skillType != SkillManager::SkillType::None) {
        if (std::unique_ptr<Skill> clone = skillManager->Find(model->skillType)) {
            skill = clone.get();
            skills.push_back(std::move(clone));
        }
    }
    actor->Init(ingame, skill, goal.get(), startLine.get(), model, kParkingPosition);
    const sf::ListenerId id = actor->ondeath.AddListener([this](Actor* a) { OnDeath(a); });
    subscriptions.push_back({sf::Ref<Actor>(actor), id});
}

sf::Routine ActorManager::SpawnActors() {
    currentTime = 0.0f;
    gridIndices.clear();
    Veltrix::VTXGrid* grid = startGrid.get();
    const int cellCount = grid ? grid->GetCellCount() : 0;
    Veltrix::GridCell cell;
    for (int i = 0; i < cellCount; ++i)
        if (grid->TryGet(i, cell))
            gridIndices.push_back(i);
    // Drawn from the engine's shared generator, so a seeded run places the same runners on the
    // same cells every time.
    Brindle::Util::ShuffleList(gridIndices, engine.random());
    Brindle::Util::ShuffleList(spawnList, engine.random());

    while (!spawnList.empty()) {
        currentTime += engine.deltaTime();
        co_await sf::NextFrame{};
        if (currentTime < randomSpawnTime)
            continue;
        // Runners beyond the number of cells are never placed.
        if (gridIndices.empty())
            co_return;
        randomSpawnTime = engine.random().Range(MIN_SPAWN_DELAY, MAX_SPAWN_DELAY);

        Actor* actor = spawnList.front();
        spawnList.erase(spawnList.begin());
        actors.push_back(actor);

        const int index = gridIndices.front();
        gridIndices.erase(gridIndices.begin());
        grid->TryGet(index, cell);
        actor->Emerge(cell.center + glm::vec3(0.0f, 1.0f, 0.0f) * kEmergeHeight);
        currentTime = 0.0f;
    }
}

int ActorManager::GetCellCount() const {
    const Veltrix::VTXGrid* grid = startGrid.get();
    return grid ? grid->GetCellCount() : 0;
}

void ActorManager::OnDeath(Actor* actor) {
    std::erase(actors, actor);
    onChangedActors.Invoke(GetActorCount());
}
