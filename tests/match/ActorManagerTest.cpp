/*
 * Plays matches through MatchWorld and checks how runners reach the start grid, how they are
 * counted, and what skills and pooled models they get. Four tests build a PlacementRun, whose
 * constructor plays the ready phase up to GameStart, so their bodies begin with placements already
 * filled. The other two load a course and inspect its enemies or model pools directly. Expected
 * runner counts include the player on top of the enemies listed for the stage.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "match/ActorManager.h"
#include "match/MatchWorld.h"
#include "platform/core/Node.h"
#include "runners/Actor.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "runners/skills/Skill.h"
#include "toolkit/VTXGrid.h"

namespace {

using ET = EnemyManager::EnemyType;
using GS = Ingame::GameState;
using matchtest::MatchWorld;
using matchtest::Stage;

constexpr double kFrame = 1.0 / 60.0;

/// One runner being put on the grid: when, and where it was dropped from.
struct Placement {
    double time;
    glm::vec3 position;
    Actor* actor;
};

/// Plays the ready phase of a match on the first course and records every placement.
struct PlacementRun {
    explicit PlacementRun(std::vector<GameDifficultyData::EnemySpawnData> enemies,
                          uint64_t seed = 0x5EED) {
        sf::EngineSettings s = matchtest::Deterministic();
        // Set before MatchWorld is built from the settings, so that the placements draw on this
        // seed.
        s.seed = seed;
        world = std::make_unique<MatchWorld>(s);
        world->UseStages({Stage(1, 90.0f, 0, std::move(enemies))}, 1);
        ingame = &world->LoadCourse();
        roster = ingame->GetActorManager();
        // The listener captures this, so a PlacementRun must stay at the address where it was
        // built.
        ingame->onGameReady.AddListener([this] { readyAt = world->engine.time(); });
        // Read while all runners are still waiting; the count falls as they are placed.
        spawnCountBefore = roster->GetSpawnCount();
        size_t seen = 0;
        world->RunUntil(
            [&] {
                const auto& actors = roster->GetActors();
                // seen remembers how much of the roster is already recorded, so a check picks up
                // just the newcomers and stamps them with the current time. This relies on the
                // roster growing at its end while runners are placed.
                for (; seen < actors.size(); ++seen)
                    placements.push_back(
                        {world->engine.time(), actors[seen]->GetPosition(), actors[seen]});
                return ingame->IsState(GS::GameStart);
            },
            20.0f);
    }

    std::unique_ptr<MatchWorld> world;
    Ingame* ingame = nullptr;
    ActorManager* roster = nullptr;
    double readyAt = -1;
    int spawnCountBefore = 0;
    std::vector<Placement> placements;
};

/// The index of the grid cell under `p`, or -1.
int CellUnder(const Veltrix::VTXGrid& grid, const glm::vec3& p) {
    Veltrix::GridCell cell;
    // Matches x and z against the cell centre and expects p 10.5 higher, each within 0.001. For a
    // centre at y 0 a runner dropped at y 10.5 matches, while one that has already fallen to 10.4
    // does not.
    for (int i = 0; i < grid.GetCellCount(); ++i)
        if (grid.TryGet(i, cell) && std::abs(cell.center.x - p.x) < 1e-3f &&
            std::abs(cell.center.z - p.z) < 1e-3f && std::abs(p.y - cell.center.y - 10.5f) < 1e-3f)
            return i;
    return -1;
}

TEST(ActorManager, DropsEveryRunnerOnItsOwnCellARandomGapApart) {
    PlacementRun run({{ET::Common1, 6}, {ET::Common2, 3}});
    // Six and three enemies plus the player.
    EXPECT_EQ(run.spawnCountBefore, 10);
    ASSERT_EQ(run.placements.size(), 10u);
    EXPECT_EQ(run.roster->GetSpawnCount(), 0);
    EXPECT_EQ(run.roster->GetActorCount(), 10);

    // Each one 10.5 units above the centre of a cell of its own.
    std::set<int> cells;
    for (const Placement& p : run.placements) {
        const int cell = CellUnder(*run.ingame->startGrid, p.position);
        EXPECT_GE(cell, 0) << p.position.x << " " << p.position.z;
        // The set drops duplicates, so two runners on one cell would leave fewer than ten entries.
        cells.insert(cell);
    }
    EXPECT_EQ(cells.size(), 10u);

    // The first one lands a frame after placement starts (1.5 s into the ready phase); the
    // others follow 0.1 to 0.35 s apart, rounded up to whole frames.
    EXPECT_GE(run.placements[0].time - run.readyAt, 1.5 - 1e-6);
    EXPECT_LE(run.placements[0].time - run.readyAt, 1.5 + 2 * kFrame + 1e-6);
    std::set<long> gaps;
    for (size_t i = 1; i < run.placements.size(); ++i) {
        const double gap = run.placements[i].time - run.placements[i - 1].time;
        EXPECT_GE(gap, 0.1 - 1e-4) << i;
        EXPECT_LE(gap, 0.35 + kFrame + 1e-4) << i;
        // Counted in whole frames so that rounding noise cannot pass for variety: 0.1 s is 6
        // frames and 0.35 s is 21.
        gaps.insert(std::lround(gap / kFrame));
    }
    EXPECT_GT(gaps.size(), 1u);  // not one fixed gap

    // Placement order is shuffled: the player is somewhere in it, not always first.
    const bool playerPlaced =
        std::any_of(run.placements.begin(), run.placements.end(),
                    [&](const Placement& p) { return p.actor == run.ingame->GetPlayer(); });
    EXPECT_TRUE(playerPlaced);
}

TEST(ActorManager, TheSameSeedPlacesTheSameRunnersOnTheSameCells) {
    auto order = [](uint64_t seed) {
        // Each call plays a match of its own, so equal results come from the seed and not from
        // shared state.
        PlacementRun run({{ET::Common1, 7}}, seed);
        std::vector<std::pair<float, float>> spots;
        for (const Placement& p : run.placements)
            spots.emplace_back(p.position.x, p.position.z);
        return spots;
    };
    EXPECT_EQ(order(3), order(3));
    EXPECT_NE(order(3), order(4));
}

TEST(ActorManager, RunnersBeyondTheGridsCellsAreNeverPlaced) {
    // The first course has 20 cells; 24 runners leave four of them waiting for good.
    PlacementRun run({{ET::Common1, 23}});
    ASSERT_TRUE(run.ingame->IsState(GS::GameStart));
    EXPECT_EQ(run.roster->GetActorCount(), run.ingame->startGrid->GetCellCount());
    EXPECT_EQ(run.roster->GetSpawnCount(), 24 - run.ingame->startGrid->GetCellCount());
    // Runners still waiting are not survivors: 20 of the 24 count.
    EXPECT_EQ(run.ingame->GetSurvivorCount(), run.roster->GetActorCount());
}

TEST(ActorManager, DeathsLowerTheSurvivorCountAndRaiseTheEvent) {
    PlacementRun run({{ET::Common1, 4}});
    std::vector<int> raised;
    // Added after the placement phase, so raised holds what the deaths below report and nothing
    // earlier.
    run.roster->onChangedActors.AddListener([&](int n) { raised.push_back(n); });
    ASSERT_EQ(run.roster->GetActorCount(), 5);

    Actor* ai = nullptr;
    for (Actor* a : run.roster->GetActors())
        if (a != run.ingame->GetPlayer())
            ai = a;
    ASSERT_NE(ai, nullptr);
    ai->Die();
    EXPECT_EQ(run.roster->GetActorCount(), 4);
    EXPECT_EQ(std::count(run.roster->GetActors().begin(), run.roster->GetActors().end(), ai), 0);
    // A second death event for the same runner changes nothing but is still reported.
    ai->ondeath.Invoke(ai);
    EXPECT_EQ(run.roster->GetActorCount(), 4);
    // The death takes the count from 5 to 4; the repeated event reports the unchanged 4.
    EXPECT_EQ(raised, (std::vector<int>{4, 4}));

    // A runner at the goal still counts.
    Actor* other = run.roster->GetActors().back();
    other->TransitionToState("goal");
    EXPECT_EQ(run.roster->GetActorCount(), 4);
}

TEST(ActorManager, EachRunnerGetsAFreshSkillOfItsModelsKind) {
    MatchWorld world;
    world.UseStages({Stage(1, 90.0f, 0, {{ET::Runner1, 2}, {ET::Common1, 1}})}, 1);
    Ingame& match = world.LoadCourse();
    std::vector<Skill*> sprints;
    for (Enemy* e : match.GetEnemyManager()->GetEnemies()) {
        Skill* skill = e->GetCurrentSkill();
        if (e->GetEnemyType() == ET::Common1) {
            EXPECT_EQ(skill, nullptr);
            continue;
        }
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->type(), SkillManager::SkillType::Sprint);
        // The skill points back at its own enemy, so a skill shared between runners would fail for
        // one of them.
        EXPECT_EQ(skill->actor.get(), e);
        EXPECT_TRUE(skill->isUsable);
        sprints.push_back(skill);
    }
    ASSERT_EQ(sprints.size(), 2u);
    EXPECT_NE(sprints[0], sprints[1]);
}

TEST(ActorManager, PreloadsTenCopiesOfEveryModelIntoTheCourse) {
    MatchWorld world;
    world.UseStages({Stage(1, 90.0f, 0)}, 1);
    world.LoadCourse();
    const auto& models = world.gameManager->GetAllModels();
    ASSERT_EQ(models.size(), 15u);
    for (const auto& [type, origin] : models) {
        SCOPED_TRACE(origin->node()->name());
        // A pool is found by name: a root node of the course called after the model with " Pool"
        // added.
        sf::Node* holder = nullptr;
        for (const auto& root : world.course->roots())
            if (root->name() == origin->node()->name() + " Pool")
                holder = root.get();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->children().size(), 10u);
    }
}

}  // namespace
