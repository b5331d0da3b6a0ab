// Simulated frames of a headless match played by the bot, with 30 and with 100 runners (frame
// time 1/60 s), and heap allocations per frame once every runner is placed and the race runs.
// Each benchmark also steps, in the same run, a bare physics world made of the same bodies
// (the course's colliders and one moving capsule per runner, nothing else), so the counter
// `ratio` reads the cost of a match frame over that of its physics alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/HeadlessMatch.h"
#include "match/ActorManager.h"
#include "match/EnemyManager.h"
#include "match/GameDifficultyData.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "runners/Actor.h"

namespace {

using ET = EnemyManager::EnemyType;
constexpr float kFrame = 1.0f / 60.0f;
/// A fresh match after this many timed frames, so the field stays crowded.
constexpr int kFramesPerMatch = 1800;

/// A stage record on the benchmark's arena: `runners` in all, the AI spread over every kind
/// (at most ten of a kind, so the pools never grow).
std::shared_ptr<GameDifficultyData> ArenaStage(int runners) {
    auto stage = std::make_shared<GameDifficultyData>();
    stage->sceneName = "BenchArena";
    stage->gameTime = 400.0f;
    stage->aggresion = 1.5f;
    stage->reactionDelayMult = 0.8f;
    stage->persistence = 1.3f;
    stage->forceFollowPlayerChance = 0.05f;
    const int ai = runners - 1;
    for (int k = 0; k < 15; ++k) {
        const int count = ai / 15 + (k < ai % 15 ? 1 : 0);
        if (count > 0)
            stage->enemySpawnDatas.push_back({static_cast<ET>(k), count});
    }
    return stage;
}

/// A match played up to one second into the race: every runner placed, the wall down.
std::unique_ptr<HeadlessMatch> StartMatch(int runners, uint64_t seed) {
    HeadlessMatch::Settings settings;
    settings.seed = seed;
    settings.stageRecord = ArenaStage(runners);
    auto match = std::make_unique<HeadlessMatch>(settings);
    std::string error;
    if (!match->Load(error))
        return nullptr;
    Ingame& ingame = *match->ingame();
    sf::Engine& e = match->engine();
    while (!ingame.IsState(Ingame::GameState::StartGreenLight) && e.time() < 60.0)
        e.Frame();
    e.RunFor(1.0f);
    return match;
}

bool Finished(Ingame& ingame) {
    return ingame.IsState(Ingame::GameState::GameClear) ||
           ingame.IsState(Ingame::GameState::GameOver);
}

/// Runs along the course like a runner steered every physics step, back to the start line
/// when it reaches the goal.
class BareRunner : public sf::Component {
public:
    SF_COMPONENT(BareRunner)
    void FixedUpdate() override {
        glm::vec3 p = body->position();
        if (p.z > goalZ)
            p.z = 1.0f;
        sway += 0.9f * engine().deltaTime();
        const glm::vec3 dir = glm::normalize(glm::vec3(0.3f * std::sin(sway), 0.0f, 1.0f));
        body->MovePosition(p + dir * (3.5f * engine().deltaTime()));
    }
    sf::Rigidbody* body = nullptr;
    float goalZ = 100.0f;
    float sway = 0.0f;
};

/// The match's bodies in a physics world of their own: every box of the course (ground,
/// walls, start wall, obstacles with their trigger) and one capsule per placed runner.
struct BarePhysics {
    explicit BarePhysics(const HeadlessMatch& match) : engine(Settings()) {
        engine.AddSystem<sf::PhysicsWorld>();
        engine.SetActiveScene(engine.CreateScene("Bare"));
        const Ingame& ingame = *match.ingame();
        for (const auto& root : ingame.node()->scene()->roots())
            if (!root->name().ends_with(" Pool"))
                CopyBoxes(*root);
        const float goalZ = ingame.goal->node()->position().z;
        int i = 0;
        for (const Actor* runner : ingame.GetActorManager()->GetActors()) {
            sf::Node* n = engine.CreateNode("Runner");
            n->SetTag("Actor");
            n->SetLayer(runner->GetModel()->node()->layer());
            n->SetPosition(runner->GetPosition());
            auto* capsule = n->AddComponent<sf::CapsuleCollider>();
            capsule->SetCenter({0.0f, 0.9f, 0.0f});
            capsule->SetRadius(0.35f);
            capsule->SetHeight(1.8f);
            auto* body = n->AddComponent<sf::Rigidbody>();
            body->SetMass(60.0f);
            body->SetFreezeRotation(true);
            auto* run = n->AddComponent<BareRunner>();
            run->body = body;
            run->goalZ = goalZ;
            run->sway = 0.37f * static_cast<float>(i++);
        }
        engine.RunFor(1.0f);  // land and settle
    }

    void CopyBoxes(const sf::Node& node) {
        if (!node.activeInHierarchy())
            return;
        const sf::Rigidbody* sourceBody = node.GetComponent<sf::Rigidbody>();
        sf::Node* copy = nullptr;
        for (const auto& c : node.components()) {
            const auto* box = dynamic_cast<const sf::BoxCollider*>(c.get());
            if (!box || !box->enabled())
                continue;
            if (!copy) {
                copy = engine.CreateNode(node.name());
                copy->SetLayer(node.layer());
                copy->SetTag(node.tag());
                copy->SetPositionAndRotation(node.position(), node.rotation());
                copy->SetLocalScale(node.lossyScale());
            }
            auto* b = copy->AddComponent<sf::BoxCollider>();
            b->SetSize(box->size());
            b->SetCenter(box->center());
            b->SetIsTrigger(box->isTrigger());
        }
        if (copy && sourceBody)
            copy->AddComponent<sf::Rigidbody>()->SetIsKinematic(sourceBody->isKinematic());
        for (const auto& child : node.children())
            CopyBoxes(*child);
    }

    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = kFrame;
        return s;
    }

    sf::Engine engine;
};

double SecondsPerFrame(sf::Engine& engine, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        engine.Frame();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / frames;
}

void BM_MatchFrame(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    std::unique_ptr<HeadlessMatch> match = StartMatch(runners, seed);
    if (!match) {
        state.SkipWithError("the benchmark's arena did not load");
        return;
    }
    const int placed = match->ingame()->GetActorManager()->GetActorCount();
    size_t frames = 0;
    size_t allocations = 0;
    int framesThisMatch = 0;
    for (auto _ : state) {
        const size_t before = bench::AllocationCount();
        match->engine().Frame();
        allocations += bench::AllocationCount() - before;
        ++frames;
        if (++framesThisMatch >= kFramesPerMatch || Finished(*match->ingame())) {
            state.PauseTiming();
            match.reset();
            match = StartMatch(runners, ++seed);
            framesThisMatch = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["runners_placed"] = placed;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);

    // The same run, side by side (after the timed loop): a fresh match's frame against its
    // bodies' bare physics.
    match = StartMatch(runners, seed + 1000);
    BarePhysics bare(*match);
    const int sample = 600;
    const double matchFrame = SecondsPerFrame(match->engine(), sample);
    const double physicsFrame = SecondsPerFrame(bare.engine, sample);
    state.counters["match_us_per_frame"] = matchFrame * 1e6;
    state.counters["physics_us_per_frame"] = physicsFrame * 1e6;
    state.counters["ratio"] = matchFrame / physicsFrame;
}

}  // namespace

BENCHMARK(BM_MatchFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
