/*
 * Builds a headless match on the bench arena and brings it to a known point for measuring. A stage
 * record made in code sets the field, loading turns it into a match, and starting runs frames
 * until the race is on. A failed load comes back as null through both steps, so callers must check
 * before using the match.
 */
#include "ArenaMatch.h"

#include <string>

#include "app/HeadlessMatch.h"
#include "match/EnemyManager.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"

namespace bench {
namespace {

std::shared_ptr<GameDifficultyData> ArenaStage(int runners) {
    using ET = EnemyManager::EnemyType;
    auto stage = std::make_shared<GameDifficultyData>();
    stage->sceneName = "BenchArena";
    stage->gameTime = 400.0f;
    stage->aggresion = 1.5f;
    stage->reactionDelayMult = 0.8f;
    stage->persistence = 1.3f;
    stage->forceFollowPlayerChance = 0.05f;
    const int ai = runners - 1;
    for (int k = 0; k < 15; ++k) {
        // Spreads the remainder over the first kinds. For 100 runners ai is 99: nine kinds get 7
        // and six get 6, 63 + 36 = 99.
        const int count = ai / 15 + (k < ai % 15 ? 1 : 0);
        if (count > 0)
            stage->enemySpawnDatas.push_back({static_cast<ET>(k), count});
    }
    return stage;
}

}  // namespace

std::unique_ptr<HeadlessMatch> LoadArenaMatch(int runners, uint64_t seed, float titleSeconds) {
    HeadlessMatch::Settings settings;
    settings.seed = seed;
    settings.stageRecord = ArenaStage(runners);
    auto match = std::make_unique<HeadlessMatch>(settings);
    if (titleSeconds > 0.0f)
        match->engine().RunFor(titleSeconds);
    std::string error;
    if (!match->Load(error))
        return nullptr;
    return match;
}

std::unique_ptr<HeadlessMatch> StartArenaMatch(int runners, uint64_t seed) {
    std::unique_ptr<HeadlessMatch> match = LoadArenaMatch(runners, seed);
    if (!match)
        return nullptr;
    Ingame& ingame = *match->ingame();
    sf::Engine& e = match->engine();
    // The time limit ends the wait even if the green light never comes.
    while (!ingame.IsState(Ingame::GameState::StartGreenLight) && e.time() < 60.0)
        e.Frame();
    e.RunFor(1.0f);
    return match;
}

bool Finished(const HeadlessMatch& match) {
    const Ingame& ingame = *match.ingame();
    return ingame.IsState(Ingame::GameState::GameClear) ||
           ingame.IsState(Ingame::GameState::GameOver);
}

}  // namespace bench
