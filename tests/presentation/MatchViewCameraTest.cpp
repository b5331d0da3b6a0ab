/*
 * Runs the match camera rig in a deterministic engine and checks its follow, blend and cut
 * behaviour through the main camera's pose. Each mode's group holds a node that carries a
 * VirtualCamera component; the rig switches these nodes on and off and moves the main camera
 * according to the active one. Tests choose a mode, set the runner as target, and advance frames
 * before reading anything. The damping function is also tested alone, on plain poses without any
 * frames.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "presentation/CameraManager.h"
#include "presentation/VirtualCamera.h"

namespace {

using CameraMode = CameraController::CameraMode;

/// The default camera rig of a fresh engine, with a runner to follow.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() : engine(Settings()) {
        engine.SetActiveScene(engine.CreateScene("Main"));
        rig = CameraManager::Instance();
        runner = engine.CreateNode("Runner");
        runner->SetPosition({2.0f, 0.0f, 10.0f});
    }
    // Needs no fixture object, since it supplies the engine's settings while the fixture is still
    // being constructed.
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }
    sf::Node& camera() { return *rig->GetMainCamera(); }
    // The group stores the node, so the component is looked up on it at each call. A mode without
    // a group or a node without the component would be dereferenced as null, which the first test
    // checks for.
    VirtualCamera& Live(CameraMode mode) {
        return *rig->GetController()->Get(mode).virtualCamera->GetComponent<VirtualCamera>();
    }
    void Follow(CameraMode mode) {
        rig->SetMode(mode);
        rig->SetFollowTarget(mode, runner);
        rig->SetLookAtTarget(mode, runner);
    }

    // The engine comes first among the members; the two pointers below it are borrowed and the
    // fixture never deletes them.
    sf::Engine engine;
    CameraManager* rig = nullptr;
    sf::Node* runner = nullptr;
};

TEST_F(CameraRig, EveryModeHasALiveCameraAndOnlyTheCurrentOneIsActive) {
    for (CameraMode mode : {CameraMode::Lobby, CameraMode::GameReady, CameraMode::GamePlayer,
                            CameraMode::GameOver, CameraMode::GameClear}) {
        rig->SetMode(mode);
        EXPECT_EQ(rig->GetMode(), mode);
        for (const auto& group : rig->GetController()->GetCameraGroups()) {
            ASSERT_TRUE(group.virtualCamera);
            EXPECT_TRUE(group.virtualCamera->GetComponent<VirtualCamera>());
            // Checked for all groups after each switch, so a camera left on from the previous mode
            // is caught as well as one that failed to turn on.
            EXPECT_EQ(group.virtualCamera->activeSelf(), group.mode == mode);
        }
    }
}

TEST_F(CameraRig, PlayerViewSettlesBehindAndAboveTheRunnerLookingUpTheCourse) {
    Follow(CameraMode::GamePlayer);
    const VirtualCamera& live = Live(CameraMode::GamePlayer);
    ASSERT_LT(live.followOffset.z, 0.0f);  // behind: the course runs along +z
    ASSERT_GT(live.followOffset.y, 0.0f);  // above
    engine.RunFor(0.5f);
    // The runner runs on; the camera lags behind it while it moves...
    for (int i = 0; i < 60; ++i) {
        runner->Translate({0.0f, 0.0f, 5.0f / 60.0f});
        engine.Frame();
    }
    const glm::vec3 lagging = camera().position();
    const glm::vec3 wanted = runner->position() + live.followOffset;
    // Both positions come from after the same last frame, so the gap is true lag: the camera must
    // trail its wanted place by more than 0.1 along the course.
    EXPECT_LT(lagging.z, wanted.z - 0.1f);
    // ...and settles on the offset once it stops.
    engine.RunFor(3.0f);
    const glm::vec3 settled = camera().position();
    // The target is computed from the runner's final place, so the earlier lag has to vanish
    // completely rather than remain as a constant offset.
    EXPECT_NEAR(glm::distance(settled, runner->position() + live.followOffset), 0.0f, 1e-3f);
    const glm::vec3 aim =
        glm::normalize(runner->position() + live.lookAtOffset - camera().position());
    EXPECT_GT(glm::dot(camera().forward(), aim), 0.9999f);
    EXPECT_GT(camera().forward().z, 0.5f);  // looking ahead, up the course
    EXPECT_LT(camera().forward().y, 0.0f);  // and down at it
}

TEST_F(CameraRig, ThePlayerViewNeverTurnsWhileItCatchesUpSideways) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(1.0f);
    const glm::vec3 aim = camera().forward();
    for (int i = 0; i < 60; ++i) {
        // Moves the runner 6 units sideways over the loop. Aiming straight at it while the
        // position lags would swing the view towards +x, which is what the check in each frame
        // excludes.
        runner->Translate({6.0f / 60.0f, 0.0f, 0.0f});
        engine.Frame();
        // The controls take their forward from this camera's heading: it stays along +z.
        EXPECT_NEAR(camera().forward().x, 0.0f, 1e-5f);
    }
    // A cosine above 0.99999 allows less than about 0.3 degrees of change from the heading before
    // the move.
    EXPECT_GT(glm::dot(camera().forward(), aim), 0.99999f);
    EXPECT_LT(camera().position().x, runner->position().x - 0.1f);  // lagging behind
}

TEST_F(CameraRig, DampedApproachIsTheSameInEveryFrameRate) {
    CameraPose from;
    CameraPose to;
    to.position = {0.0f, 0.0f, 10.0f};
    CameraPose once = DampPose(from, to, 0.5f, 0.5f, 0.1f);
    // Two steps of 0.05 s must end where one step of 0.1 s does. If a short step leaves a share r
    // of the distance, two leave r * r, so the long step must leave r * r too. Covering a fixed
    // half per call would fail: 5 of the 10 units remain after one call but only 2.5 after two.
    CameraPose twice = DampPose(DampPose(from, to, 0.5f, 0.5f, 0.05f), to, 0.5f, 0.5f, 0.05f);
    EXPECT_NEAR(once.position.z, twice.position.z, 1e-4f);
    EXPECT_GT(once.position.z, 0.0f);
    EXPECT_LT(once.position.z, 10.0f);
    // Zero damping must land exactly on the target, and zero time must not move at all; both are
    // compared without tolerance.
    EXPECT_EQ(DampPose(from, to, 0.0f, 0.0f, 0.016f).position, to.position);  // no damping
    EXPECT_EQ(DampPose(from, to, 0.5f, 0.5f, 0.0f).position, from.position);  // no time
}

TEST_F(CameraRig, TheFirstDriveCutsAndAModeChangeBlends) {
    Follow(CameraMode::GamePlayer);
    engine.Frame();
    const glm::vec3 player = runner->position() + Live(CameraMode::GamePlayer).followOffset;
    EXPECT_NEAR(glm::distance(camera().position(), player), 0.0f, 1e-4f);

    Follow(CameraMode::GameOver);
    engine.Frame();
    const glm::vec3 over = runner->position() + Live(CameraMode::GameOver).followOffset;
    const glm::vec3 p = camera().position();
    EXPECT_GT(glm::distance(p, player), 0.01f);
    // Still more than half a unit from the new view after one frame, so the change is a blend and
    // not a cut.
    EXPECT_GT(glm::distance(p, over), 0.5f);
    // Leaves ample time for the blend and the follow damping to die out, as the next check allows
    // only 1e-3.
    engine.RunFor(12.0f);
    EXPECT_NEAR(glm::distance(camera().position(), over), 0.0f, 1e-3f);
    EXPECT_LT(camera().forward().y, -0.7f);  // looking down on the fallen runner
}

TEST_F(CameraRig, TheClearViewCutsToTheFrontOfTheRunner) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(1.0f);
    Follow(CameraMode::GameClear);
    engine.Frame();
    const glm::vec3 clear = runner->position() + Live(CameraMode::GameClear).followOffset;
    // The tight tolerance after one frame is what tells this cut from a blend, which would still
    // be on its way.
    EXPECT_NEAR(glm::distance(camera().position(), clear), 0.0f, 1e-4f);
    EXPECT_GT(clear.z, runner->position().z);  // in front, facing back at it
    EXPECT_LT(camera().forward().z, 0.0f);
}

TEST_F(CameraRig, ACameraWithoutTargetsHoldsItsOwnPlace) {
    rig->SetMode(CameraMode::GameReady);
    // No target is ever set in this test, so the pose given to this node is the only source for
    // the view.
    sf::Node* ready = rig->GetController()->Get(CameraMode::GameReady).virtualCamera.get();
    ready->SetPosition({1.0f, 20.0f, -30.0f});
    ready->LookAt({0.0f, 0.0f, 0.0f});
    engine.Frame();
    EXPECT_NEAR(glm::distance(camera().position(), ready->position()), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(camera().forward(), ready->forward()), 0.9999f);
}

}  // namespace
