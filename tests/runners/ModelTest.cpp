/*
 * Checks the catalogue of runner models against the authored templates: how node names map to
 * kinds, which parts a kind carries for its skill, how duplicates resolve, and whether a runner
 * wearing each model lands and ends up idle. Tests that need templates or nodes build their own
 * SkillWorld, whose GameManager supplies the templates and whose engine creates the nodes. Runners
 * and models made in one test therefore don't reach the next.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/AnimationEventController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "runners/ModelDatabase.h"
#include "runners/RunnerModel.h"
#include "runners/SkillWorld.h"
#include "runners/SlashModel.h"
#include "runners/TankModel.h"
#include "runners/ThrowerModel.h"
#include "runners/skills/Dagger.h"
#include "runners/skills/Shield.h"

namespace {

using MT = ModelDatabase::ModelType;
using ST = SkillManager::SkillType;
using skilltest::SkillWorld;

constexpr MT kAllModels[] = {MT::Common1,   MT::Common2,   MT::Common3,  MT::Thrower1,
                             MT::Thrower2,  MT::Thrower3,  MT::Tank1,    MT::Tank2,
                             MT::Tank3,     MT::Runner1,   MT::Runner2,  MT::Runner3,
                             MT::Swordman1, MT::Swordman2, MT::Swordman3};

// The match is exact: a change of case or a trailing space gives None, not the nearest kind.
// Renaming a template's node therefore changes the key it is found under.
TEST(ModelDatabase, NamesKeyExactlyTheirKind) {
    struct Case {
        const char* name;
        MT expected;
    };
    const Case cases[] = {
        {"Common1", MT::Common1}, {"Tank1", MT::Tank1}, {"Swordman3", MT::Swordman3},
        {"tank1", MT::None},      {"TANK1", MT::None},  {"Tank1 ", MT::None},
        {"", MT::None},           {"Dragon", MT::None}};
    for (const Case& c : cases)
        EXPECT_EQ(ModelDatabase::ToEnum(c.name), c.expected) << '"' << c.name << '"';
}

TEST(ModelDatabase, TheFifteenTemplatesKeyToTheFifteenFlagsWithTheirSkillParts) {
    SkillWorld world;
    const ModelDatabase::ModelMap& all = world.gameManager->GetAllModels();
    ASSERT_EQ(all.size(), 15u);
    int flags = 0;
    std::set<int> indices;
    std::map<ST, std::vector<const Model*>> families;
    for (const auto& [type, model] : all) {
        SCOPED_TRACE(model->node()->name());
        EXPECT_EQ(type, ModelDatabase::ToEnum(model->node()->name()));
        EXPECT_EQ(model->modelType, type);
        flags |= static_cast<int>(type);
        indices.insert(model->index);
        EXPECT_FALSE(model->Title.empty());
        EXPECT_FALSE(model->Descrition.empty());
        EXPECT_TRUE(model->node()->CompareTag("Actor"));
        EXPECT_TRUE(model->attackBone && model->centerBone && model->selfCollider &&
                    model->animator && model->aec);
        EXPECT_EQ(model->selfCollider->node(), model->node());
        EXPECT_NE(model->node()->GetComponent<sf::Rigidbody>(), nullptr);
        // The skills need the matching model class and its parts.
        switch (model->skillType) {
            case ST::None:
                EXPECT_EQ(model->TypeName(), "Model");
                break;
            case ST::Throw: {
                // The cast yields null for a model of another class, and the assertion then ends
                // the whole test before any member is read through it.
                auto* m = dynamic_cast<const ThrowerModel*>(model);
                ASSERT_NE(m, nullptr);
                EXPECT_TRUE(m->dagger && m->fakeDagger);
                // The template's dagger starts inactive; the throw tests take its activation as
                // the sign that it has left the hand.
                EXPECT_FALSE(m->dagger->node()->activeSelf());
                EXPECT_TRUE(m->dagger->node()->CompareTag("Attack"));
                break;
            }
            case ST::Shield: {
                auto* m = dynamic_cast<const TankModel*>(model);
                ASSERT_NE(m, nullptr);
                EXPECT_TRUE(m->shield);
                break;
            }
            case ST::Slash: {
                auto* m = dynamic_cast<const SlashModel*>(model);
                ASSERT_NE(m, nullptr);
                ASSERT_TRUE(m->attacker && m->hitVFX);
                EXPECT_FALSE(m->attacker->node()->activeSelf());
                EXPECT_TRUE(m->attacker->node()->CompareTag("Attack"));
                break;
            }
            case ST::Sprint: {
                auto* m = dynamic_cast<const RunnerModel*>(model);
                ASSERT_NE(m, nullptr);
                EXPECT_GT(m->skillDuration, 0.0f);
                EXPECT_GT(m->additionalSpeed, 0.0f);
                break;
            }
        }
        families[model->skillType].push_back(model);
    }
    // 32767 is 0x7FFF, bits 0 to 14 all set. The OR of the types reaches it only when together
    // they cover those fifteen bits and set no higher one.
    EXPECT_EQ(flags, 32767);
    // A set drops repeats, so two models sharing an index would leave fewer than fifteen entries
    // and fail here.
    EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(world.gameManager->GetModel(MT::Common1)->price, 0);
    // Three of each kind, dearer and quicker tier by tier (templates load in name order).
    for (const auto& [skill, models] : families) {
        // Fifteen models over five skill types, with ST::None counted as one, give three each; the
        // loop then compares neighbours in load order.
        ASSERT_EQ(models.size(), 3u);
        for (size_t i = 1; i < models.size(); ++i) {
            EXPECT_GT(models[i]->price, models[i - 1]->price) << models[i]->node()->name();
            EXPECT_GT(models[i]->speed, models[i - 1]->speed) << models[i]->node()->name();
        }
    }
}

TEST(ModelDatabase, KeepsTheFirstTemplateOfAKind) {
    SkillWorld world;
    auto make = [&](const char* name) {
        return world.engine.CreateNode(name)->AddComponent<Model>();
    };
    Model* first = make("Tank1");
    Model* lower = make("tank1");
    Model* second = make("Tank1");
    // Capture has to start before the database is built to see a warning raised in its
    // constructor.
    sf::LogCapture log;
    ModelDatabase database({first, lower, second});
    // "tank1" matches no kind, so it is filed under None, while the second "Tank1" is dropped:
    // three inputs leave two entries.
    ASSERT_EQ(database.GetAll().size(), 2u);
    EXPECT_EQ(database.Get(MT::Tank1), first);
    EXPECT_EQ(database.Get(MT::None), lower);
    EXPECT_EQ(lower->modelType, MT::None);
    EXPECT_EQ(database.Get(MT::Runner1), nullptr);
    EXPECT_TRUE(log.Contains("[ModelDatabase]", sf::LogLevel::Warning));
}

TEST(ModelDatabase, EveryTemplateCanBeWornByARunner) {
    SkillWorld world;
    // Capture starts after the world is set up, so messages from building the course don't count
    // against the runners.
    sf::LogCapture log;
    // Spaces the runners 3 units apart, from x = -21 for the first through x = 0 for the eighth to
    // x = 21 for the fifteenth, so each has its own landing spot.
    for (size_t i = 0; i < std::size(kAllModels); ++i)
        world.Spawn(kAllModels[i], {static_cast<float>(i) * 3.0f - 21.0f, 10.5f, -5.0f});
    for (Actor* runner : world.runners)
        runner->Emerge(runner->GetPosition());
    world.engine.RunFor(2.5f);

    for (Actor* runner : world.runners) {
        const Model* model = runner->GetModel();
        SCOPED_TRACE(model->node()->name());
        // Dropped from 10.5 units, it lands upright on the ground and the landing ends.
        EXPECT_TRUE(runner->IsInState("idle"));
        EXPECT_NEAR(runner->GetPosition().y, 0.0f, 0.05f);
        EXPECT_NEAR(model->node()->up().y, 1.0f, 1e-4f);
        // The runner's node hangs under its model's node, so moving or turning the model carries
        // the runner along. That is why SkillWorld::Place moves the model.
        EXPECT_EQ(runner->node()->parent(), model->node());
        if (model->skillType == ST::None) {
            EXPECT_EQ(runner->GetCurrentSkill(), nullptr);
        } else {
            ASSERT_NE(runner->GetCurrentSkill(), nullptr);
            EXPECT_EQ(runner->GetCurrentSkill()->type(), model->skillType);
            EXPECT_TRUE(runner->GetCurrentSkill()->isUsable);
        }
    }
    for (const auto& e : log.entries())
        if (e.level >= sf::LogLevel::Warning)
            ADD_FAILURE() << e.message;
}

}  // namespace
