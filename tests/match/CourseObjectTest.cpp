/*
 * Checks the fixed pieces of a course: the start line, the goal and the crates that runners knock
 * away. StartLine and Goal answer questions about a position from their node's place and their
 * sizes, so those tests run no frames. An Obstacle reacts to physics contacts instead, so the
 * fixture's tests stand something near it and step the engine until isFlying turns true. The crate
 * starts as a kinematic body that blocks rays and, once knocked, becomes a simulated one that
 * disappears after its lifetime.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "match/Goal.h"
#include "match/Obstacle.h"
#include "match/StartLine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "runners/SkillWorld.h"

namespace {

using MT = ModelDatabase::ModelType;
using skilltest::SkillWorld;

TEST(StartLine, CountsACrossingFromItsOffsetOnAnywhereAcross) {
    SkillWorld world;
    StartLine& line = *world.startLine;
    line.node()->SetPosition({3.0f, 0.0f, -6.0f});
    // The line counts from z -6 + 6 = 0 on, inclusive. The node's x of 3 must play no part.
    line.offset = 6.0f;
    struct Case {
        glm::vec3 position;
        bool crossed;
    };
    const Case cases[] = {{{0, 0, -0.001f}, false},
                          {{0, 0, 0}, true},
                          {{0, 0, 20}, true},
                          {{-500, 3, 0}, true},
                          {{0, 0, -6}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(line.IsCrossedStartLine(c.position), c.crossed)
            << c.position.x << "," << c.position.z;
}

TEST(Goal, ReachedFromTheNearEdgeWhateverTheSideAndMeasuredToTheFarEdge) {
    SkillWorld world;
    Goal& goal = *world.goal;
    goal.width = 30.0f;
    goal.height = 10.0f;  // the area runs from z = 95 to 105
    struct Case {
        glm::vec3 position;
        bool atGoal;
        float distance;
    };
    // Distance runs to the line z = 105 and ignores x but not height: (7, 4, 105) is 4 away. It
    // has no sign, so z 108, past the goal, gives 3 and still counts as reached.
    const Case cases[] = {
        {{0, 0, 95}, true, 10.0f},   {{0, 0, 94.999f}, false, 10.001f},
        {{400, 0, 95}, true, 10.0f}, {{-15, 0, 90}, false, 15.0f},
        {{0, 0, 108}, true, 3.0f},   {{7, 4, 105}, true, 4.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(goal.IsGoal(c.position), c.atGoal) << c.position.x << "," << c.position.z;
        EXPECT_NEAR(goal.GetDistanceFromGoal(c.position), c.distance, 1e-3f)
            << c.position.x << "," << c.position.z;
    }

    float lowest = std::numeric_limits<float>::max();
    float highest = -lowest;
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = goal.GetRandomPoint();
        EXPECT_FLOAT_EQ(p.z, 105.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    EXPECT_GE(lowest, -15.0f);
    EXPECT_LE(highest, 15.0f);
    // The samples must also spread towards both edges, not gather in the middle.
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GT(highest, 10.0f);
}

/// A crate on the "Obstacle" layer: a solid box for cover and a slightly larger trigger that
/// notices touches, on a kinematic body.
Obstacle* MakeObstacle(sf::Engine& engine, const glm::vec3& position, float heading,
                       bool randomize) {
    sf::Node* node = engine.CreateNode("Obstacle");
    // Kept inactive while it is put together, since the obstacle acts on its fields,
    // randomizeTransform among them, when the node is activated at the end.
    node->SetActive(false);
    node->SetLayer(sf::LayerMask::NameToLayer("Obstacle"));
    node->SetPosition(position);
    node->SetEulerAngles({0.0f, heading, 0.0f});
    auto* body = node->AddComponent<sf::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(2.0f);
    auto* col = node->AddComponent<sf::BoxCollider>();
    col->SetCenter({0.0f, 1.0f, 0.0f});
    col->SetSize({1.5f, 2.0f, 1.5f});
    auto* sensor = node->AddComponent<sf::BoxCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetCenter({0.0f, 1.0f, 0.0f});
    // Reaches 0.35 beyond the solid box on each horizontal side, so a touch is noticed before the
    // box itself is hit. For an unturned crate at z 10 the trigger begins at 8.9 and the box at
    // 9.25.
    sensor->SetSize({2.2f, 2.4f, 2.2f});
    auto* fx = engine.CreateNode("Hit", node)->AddComponent<sf::ParticleSystem>();
    fx->playOnEnable = false;
    fx->looping = false;
    auto* obstacle = node->AddComponent<Obstacle>();
    obstacle->rigidbody = body;
    obstacle->col = col;
    obstacle->hitVFX = fx;
    obstacle->randomizeTransform = randomize;
    node->SetActive(true);
    return obstacle;
}

class ObstacleTest : public ::testing::Test {
protected:
    void SetUp() override {
        obstacle = MakeObstacle(world.engine, {0.0f, 0.0f, 10.0f}, 0.0f, false);
        world.engine.RunFrames(2);
    }
    bool Blocks() {
        sf::PhysicsWorld& physics = *world.engine.GetSystem<sf::PhysicsWorld>();
        // A ray at half the crate's height, from z 0 along +z past the crate at 10; the mask
        // limits it to the Obstacle layer.
        return physics.Raycast({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, nullptr, 50.0f,
                               sf::LayerMask::GetMask({"Obstacle"}));
    }
    /// Knocked this frame: no solid part left, handed to the simulation, its effect played
    /// where it stood.
    void ExpectKnockedAway() {
        EXPECT_TRUE(obstacle->isFlying);
        EXPECT_FALSE(obstacle->col->enabled());
        EXPECT_FALSE(obstacle->rigidbody->isKinematic());
        EXPECT_FALSE(Blocks());
        // Detached, so the effect stays behind when the crate flies off.
        EXPECT_EQ(obstacle->hitVFX->node()->parent(), nullptr);
        EXPECT_TRUE(obstacle->hitVFX->IsPlaying());
        EXPECT_EQ(world.SoundCount("sfx_fall"), 1);
        const glm::vec3 v = obstacle->rigidbody->velocity();
        EXPECT_GT(v.y, 1.0f);
        EXPECT_GT(v.z, 1.0f);  // away from whoever touched it
    }

    SkillWorld world;
    Obstacle* obstacle = nullptr;
};

TEST_F(ObstacleTest, ARunnerKnocksItAwayAndItVanishesFiveSecondsLater) {
    EXPECT_TRUE(Blocks());
    EXPECT_TRUE(obstacle->rigidbody->isKinematic());
    Actor* runner = world.Spawn(MT::Common1, {0.0f, 0.0f, 5.0f});
    // 0.2 short of the trigger's near face at 8.9, close enough for the runner's body to reach
    // into it.
    SkillWorld::Place(*runner, {0.0f, 0.0f, 8.7f});
    ASSERT_TRUE(world.RunUntil([&] { return obstacle->isFlying; }, 0.5f));
    ExpectKnockedAway();

    const double knocked = world.engine.time();
    world.engine.RunFor(4.9f);
    EXPECT_TRUE(obstacle->node()->activeSelf());
    ASSERT_TRUE(world.RunUntil([&] { return !obstacle->node()->activeSelf(); }, 0.5f));
    EXPECT_NEAR(world.engine.time() - knocked, Obstacle::LIFETIME, 0.02);
    // Touches after the first do not push it again.
    EXPECT_EQ(world.SoundCount("sfx_fall"), 1);
}

TEST_F(ObstacleTest, AnAttackKnocksItAwayButAnUntaggedTouchDoesNot) {
    sf::Node* crate = world.engine.CreateNode("Crate");
    // Half a size of 0.25 puts this box at z 8.7 to 9.2: inside the trigger from 8.9 on, but clear
    // of the solid box at 9.25.
    crate->SetPosition({0.0f, 1.0f, 8.95f});
    crate->AddComponent<sf::Rigidbody>()->SetUseGravity(false);
    auto* box = crate->AddComponent<sf::BoxCollider>();
    box->SetSize({0.5f, 0.5f, 0.5f});
    world.engine.RunFrames(6);
    const sf::Collider* sensor = nullptr;
    // Obstacle keeps a pointer to the solid box in col, so the trigger is looked up among the
    // components.
    for (const auto& c : obstacle->node()->components())
        if (auto* collider = dynamic_cast<const sf::Collider*>(c.get());
            collider && collider->isTrigger())
            sensor = collider;
    // Without this the check below would also pass if nothing touched the obstacle.
    ASSERT_TRUE(world.engine.GetSystem<sf::PhysicsWorld>()->IsTouching(*box, *sensor));
    EXPECT_FALSE(obstacle->isFlying);
    world.engine.Destroy(crate);

    // Stands 1.3 from the trigger, too far to touch it with the body; the attack has to bridge the
    // gap.
    Actor* attacker = world.Spawn(MT::Common1, {0.0f, 0.0f, 7.6f});
    world.engine.RunFrames(3);
    EXPECT_FALSE(obstacle->isFlying);
    attacker->OnStartAttack();
    ASSERT_TRUE(world.RunUntil([&] { return obstacle->isFlying; }, 0.2f));
    ExpectKnockedAway();
}

TEST(Obstacle, KeepsItsAuthoredPoseUnlessRandomised) {
    SkillWorld world;
    const glm::vec3 authored{2.0f, 0.0f, 30.0f};
    Obstacle* fixed = MakeObstacle(world.engine, authored, 45.0f, false);
    EXPECT_EQ(fixed->node()->position(), authored);
    EXPECT_NEAR(fixed->node()->eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_FALSE(fixed->isFlying);

    float lowest = std::numeric_limits<float>::max();
    float highest = -lowest;
    int turned = 0;
    for (int i = 0; i < 40; ++i) {
        Obstacle* o = MakeObstacle(world.engine, authored, 45.0f, true);
        const glm::vec3 p = o->node()->position();
        EXPECT_FLOAT_EQ(p.y, authored.y);
        EXPECT_FLOAT_EQ(p.z, authored.z);
        EXPECT_LE(std::abs(p.x - authored.x), o->width / 2.0f + 1e-4f);
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
        // Counts headings that moved by more than a degree; a draw near 45 may miss, hence more
        // than 35 of 40 and not all.
        turned += std::abs(o->node()->eulerAngles().y - 45.0f) > 1.0f;
        // The up axis stays vertical, so the random turn is about y alone.
        EXPECT_NEAR(glm::length(o->node()->up() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    }
    EXPECT_LT(lowest, authored.x - 2.0f);
    EXPECT_GT(highest, authored.x + 2.0f);
    EXPECT_GT(turned, 35);
}

}  // namespace
