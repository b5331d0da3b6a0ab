/*
 * Checks how a match's enemies come to be: a stage's spawn list reaches EnemyManager, and the
 * runners it yields wear the model mapped to their kind, carry the stage's tuning and are taken
 * out of pools filled per kind. The fixture sets the stage first and then loads the course; the
 * tests read the enemies from the match it returns. Separately built EnemyDatabase objects supply
 * the untuned templates to compare with. Two tests need no match and fill their lookup tables by
 * hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "match/ActorManager.h"
#include "match/EnemyDatabase.h"
#include "match/EnemyManager.h"
#include "match/MatchWorld.h"
#include "match/ModelVariantsData.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "runners/AttackSkillEnemy.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/SprintSkillEnemy.h"

namespace {

using ET = EnemyManager::EnemyType;
using MT = ModelDatabase::ModelType;
using ST = SkillManager::SkillType;
using matchtest::MatchWorld;
using matchtest::Stage;

// The order matters: the test that spawns one of each kind from this list expects enemy i to be of
// kind i.
constexpr ET kAllKinds[] = {ET::Common1,  ET::Common2, ET::Common3,   ET::Thrower1,  ET::Thrower2,
                            ET::Thrower3, ET::Tank1,   ET::Tank2,     ET::Tank3,     ET::Runner1,
                            ET::Runner2,  ET::Runner3, ET::Swordman1, ET::Swordman2, ET::Swordman3};

TEST(ModelVariantsData, AKindWithoutAnEntryWearsTheFirstCommonModel) {
    ModelVariantsData table;
    EXPECT_EQ(table.Get(ET::Tank2), MT::Common1);
    // Tank2 has two entries with different models, so a lookup in which later entries won would
    // give Tank1 instead of Tank3.
    table.modelVariantsArray = {
        {ET::Tank2, MT::Tank3}, {ET::Tank2, MT::Tank1}, {ET::Runner1, MT::Runner2}};
    EXPECT_EQ(table.Get(ET::Tank2), MT::Tank3);  // the first entry of the kind
    EXPECT_EQ(table.Get(ET::Runner1), MT::Runner2);
    EXPECT_EQ(table.Get(ET::Swordman3), MT::Common1);
}

class EnemyManagerTest : public ::testing::Test {
protected:
    Ingame& Start(std::shared_ptr<GameDifficultyData> stage) {
        // The stage has to be in place before the course loads, because loading already creates
        // its enemies. The stage's own index is passed as the one to play.
        world.UseStages({stage}, stage->index);
        return world.LoadCourse();
    }
    MatchWorld world;
};

TEST_F(EnemyManagerTest, CreatesEachEntryCountTimesInOrderWearingTheMappedModel) {
    Ingame& match = Start(Stage(
        1, 90.0f, 0, {{ET::Thrower1, 2}, {ET::Common1, 0}, {ET::Tank1, 1}, {ET::Thrower1, 1}}));
    const auto& enemies = match.GetEnemyManager()->GetEnemies();
    // The entries add up to 2 + 0 + 1 + 1 = 4. A wrong size ends the test here, since the loop
    // below uses the same index for kinds, which has four elements.
    ASSERT_EQ(enemies.size(), 4u);
    const ET kinds[] = {ET::Thrower1, ET::Thrower1, ET::Tank1, ET::Thrower1};
    const auto table = sf::Resources::Current().Load<ModelVariantsData>("ModelVariants");
    ASSERT_TRUE(table);
    for (size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->GetEnemyType(), kinds[i]);
        ASSERT_NE(enemies[i]->GetModel(), nullptr);
        EXPECT_EQ(enemies[i]->GetModel()->modelType, table->Get(kinds[i]));
        // Three of the enemies share a kind, so each pointer is compared with all earlier ones to
        // prove that they are separate objects.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(enemies[i], enemies[j]);
    }
    // Four enemies and the player.
    EXPECT_EQ(match.GetActorSpawnCount(), 5);
}

TEST_F(EnemyManagerTest, TunesEveryRunnerWithTheStagesValues) {
    auto stage = Stage(1, 90.0f, 0, {{ET::Common2, 2}, {ET::Swordman1, 1}});
    stage->aggresion = 2.0f;
    stage->persistence = 2.0f;
    stage->reactionDelayMult = 0.5f;
    Ingame& match = Start(stage);
    const EnemyDatabase database;
    for (Enemy* e : match.GetEnemyManager()->GetEnemies()) {
        SCOPED_TRACE(static_cast<int>(e->GetEnemyType()));
        // The expected values are computed from the template, so tuning must change the spawned
        // copy and leave the template's own values alone.
        const Enemy& origin = *database.Get(e->GetEnemyType());
        EXPECT_FLOAT_EQ(e->GetChaseChance(), origin.GetChaseChance() * 2.0f);
        EXPECT_FLOAT_EQ(e->GetChaseCheckInterval(), origin.GetChaseCheckInterval() - 0.2f);
        EXPECT_FLOAT_EQ(e->GetMaxChaseDuration(), origin.GetMaxChaseDuration() + 1.0f);
    }
}

TEST_F(EnemyManagerTest, PreloadsTenCopiesOfEveryTemplateIntoTheCourse) {
    Start(Stage(1, 90.0f, 0, {{ET::Common1, 3}}));
    const EnemyDatabase database;
    ASSERT_EQ(database.GetAll().size(), 15u);
    for (const auto& [kind, origin] : database.GetAll()) {
        SCOPED_TRACE(origin->node()->name());
        // Reset for each kind, so a missing pool fails the assertion below instead of passing with
        // the pool of the kind before.
        sf::Node* holder = nullptr;
        for (const auto& root : world.course->roots())
            if (root->name() == origin->node()->name() + " Pool")
                holder = root.get();
        ASSERT_NE(holder, nullptr);
        // Registered runners hang under their models now; the rest wait in the pool.
        const size_t taken = kind == ET::Common1 ? 3u : 0u;
        // Common1 keeps 10 - 3 = 7 waiting copies; a kind the stage doesn't spawn keeps all 10.
        EXPECT_EQ(holder->children().size(), 10u - taken);
    }
}

TEST_F(EnemyManagerTest, EveryKindHasATemplateWhoseClassCanUseItsModelsSkill) {
    std::vector<GameDifficultyData::EnemySpawnData> all;
    for (ET kind : kAllKinds)
        all.push_back({kind, 1});
    Ingame& match = Start(Stage(1, 90.0f, 0, all));
    const auto& enemies = match.GetEnemyManager()->GetEnemies();
    ASSERT_EQ(enemies.size(), 15u);
    for (size_t i = 0; i < enemies.size(); ++i) {
        Enemy* e = enemies[i];
        SCOPED_TRACE(e->node()->name());
        EXPECT_EQ(e->GetEnemyType(), kAllKinds[i]);
        // The kind wears the model of the same name.
        const Model* model = e->GetModel();
        ASSERT_NE(model, nullptr);
        // Model types are single bits while kinds are plain numbers: a kind with the value 3 must
        // wear the model with the value 1 << 3 = 8.
        EXPECT_EQ(static_cast<int>(model->modelType), 1 << static_cast<int>(kAllKinds[i]));
        switch (model->skillType) {
            case ST::Sprint:
                EXPECT_NE(dynamic_cast<SprintSkillEnemy*>(e), nullptr);
                break;
            // Throwing and slashing need both the class and a "skill" state, so these cases run on
            // into the shield's check, which asks for the state alone.
            case ST::Throw:
            case ST::Slash:
                EXPECT_NE(dynamic_cast<AttackSkillEnemy*>(e), nullptr);
                [[fallthrough]];
            case ST::Shield:
                EXPECT_NE(e->GetStateMachine()->Get("skill"), nullptr);
                break;
            case ST::None:
                // Compares the exact type, because a dynamic_cast to Enemy would accept the skill
                // classes as well.
                EXPECT_EQ(typeid(*e), typeid(Enemy));
                break;
        }
    }
}

}  // namespace

namespace {

TEST(EnemyDatabase, KeysTemplatesByTheirOwnKindAndRefusesASecondOfOneKind) {
    sf::Engine engine(matchtest::Deterministic());
    auto make = [&](const char* name, ET kind) {
        Enemy* e = engine.CreateNode(name)->AddComponent<Enemy>();
        // The kind is set before the database is built, which files each template under this
        // value.
        e->type = kind;
        return e;
    };
    Enemy* tank = make("EnemyTank2", ET::Tank2);
    Enemy* first = make("EnemyRunner1", ET::Runner1);
    Enemy* second = make("EnemyRunner1b", ET::Runner1);
    // Capturing starts before the database is built, as the refusal is logged during construction.
    sf::LogCapture log;
    const EnemyDatabase database({tank, first, second});
    EXPECT_EQ(database.Get(ET::Tank2), tank);
    EXPECT_EQ(database.Get(ET::Runner1), first);
    EXPECT_EQ(database.Get(ET::Common1), nullptr);
    EXPECT_EQ(database.GetAll().size(), 2u);
    EXPECT_TRUE(log.Contains("EnemyRunner1b", sf::LogLevel::Error));
}

}  // namespace
