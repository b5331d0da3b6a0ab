/*
 * Moves a node through an engine with a fixed step of 0.1 and checks which points its
 * TrailRenderer keeps. Points must leave by age, small moves must shift the newest point, and
 * reactivating the node must start the trail afresh.
 */
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"

namespace sf {
namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRendererTest() {
        EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 0.1f;
        engine = std::make_unique<Engine>(s);
        node = engine->CreateNode("Fireball");
        trail = node->AddComponent<TrailRenderer>();
        // Lies between two multiples of the 0.1 step, so rounding cannot decide whether a point is
        // too old. Ages 0, 0.1, 0.2 and 0.3 fit, which makes four points the most.
        trail->time = 0.35f;
        trail->minVertexDistance = 0.5f;
    }
    std::unique_ptr<Engine> engine;
    Node* node;
    TrailRenderer* trail;
};

TEST_F(TrailRendererTest, KeepsThePathOfTheLastSecondsOnly) {
    for (int i = 0; i < 10; ++i) {
        node->SetPosition({0, 0, static_cast<float>(i)});
        engine->Frame();
    }
    const auto& pts = trail->points();
    ASSERT_GE(pts.size(), 3u);
    ASSERT_LE(pts.size(), 4u);
    EXPECT_FLOAT_EQ(pts.back().position.z, 9.0f);
    for (const auto& p : pts)
        EXPECT_GE(p.time, engine->time() - 0.35 - 1e-6);
}

TEST_F(TrailRendererTest, SmallStepsMoveTheHeadInsteadOfAddingPoints) {
    for (int i = 0; i < 4; ++i) {
        node->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        engine->Frame();
    }
    // The node gets only 0.3 away from its start, less than minVertexDistance. The first point
    // stays and the second one follows the node.
    ASSERT_EQ(trail->points().size(), 2u);
    EXPECT_NEAR(trail->points().back().position.x, 0.3f, 1e-5f);
}

TEST_F(TrailRendererTest, StandingStillFadesAwayAndReactivationClears) {
    node->SetPosition({0, 0, 0});
    engine->Frame();
    node->SetPosition({0, 0, 2});
    engine->Frame();
    EXPECT_EQ(trail->points().size(), 2u);
    // Five frames are 0.5 of engine time, longer than the trail's 0.35.
    engine->RunFrames(5);
    EXPECT_LE(trail->points().size(), 1u);  // nothing left to draw

    node->SetPosition({0, 0, 4});
    engine->Frame();
    node->SetActive(false);
    node->SetPosition({50, 0, 0});
    node->SetActive(true);
    engine->Frame();
    EXPECT_EQ(trail->points().size(), 1u);  // no streak back to where it was pooled
}

}  // namespace
}  // namespace sf
