/*
 * Checks how virtual cameras drive a real one: which camera is live, how a change of live camera
 * blends or cuts, how noise and the zoom offset are laid over the blended pose, and how damping
 * depends on time. The fixture puts a Camera and a CameraBrain on one node; a test adds virtual
 * cameras, runs frames and reads that node's position to see what the brain wrote. The rig answers
 * at once which camera is live, but the pose follows only when a frame runs. The last two tests
 * exercise noise and DampPose without a brain.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/TestEngine.h"
#include "platform/render/Camera.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/CameraRig.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {
namespace {

using sftest::Deterministic;

/// A real camera with a brain and virtual cameras placed by hand.
class RigTest : public ::testing::Test {
protected:
    RigTest() : engine(Deterministic()) {
        engine.SetActiveScene(engine.CreateScene("Main"));
        Node* main = engine.CreateNode("Main Camera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
    }
    VirtualCamera* Virtual(const char* name, glm::vec3 place, int priority) {
        Node* n = engine.CreateNode(name);
        n->SetPosition(place);
        auto* v = n->AddComponent<VirtualCamera>();
        v->priority = priority;
        // Without damping a camera reaches its place within one frame, which is why the tests can
        // compare positions exactly.
        v->positionDamping = v->rotationDamping = 0.0f;
        return v;
    }
    glm::vec3 Seen() const { return brain->node()->position(); }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(RigTest, TheHighestPriorityInPlayIsLiveAndTiesGoToTheLastEnabled) {
    VirtualCamera* low = Virtual("Low", {1, 0, 0}, 5);
    VirtualCamera* high = Virtual("High", {2, 0, 0}, 20);
    VirtualCamera* peer = Virtual("Peer", {3, 0, 0}, 20);
    CameraRig& rig = CameraRig::Of(engine);
    EXPECT_EQ(rig.LiveCamera(), peer);  // equal to High, enabled after it
    // Switching the node off and on enables its component anew, so High moves behind Peer in the
    // order of enabling.
    high->node()->SetActive(false);
    high->node()->SetActive(true);
    EXPECT_EQ(rig.LiveCamera(), high);  // enabled again: now the last
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(2, 0, 0));
    EXPECT_EQ(brain->LiveCamera(), high);

    // Two ways out of play, a disabled component and an inactive node; both must leave Low as the
    // choice.
    high->SetEnabled(false);
    peer->node()->SetActive(false);
    EXPECT_EQ(rig.LiveCamera(), low);
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(1, 0, 0));
    // A higher priority wins over a camera enabled later.
    low->priority = 1;
    // High is now the last enabled but ends with priority 0 against Low's 1. It was enabled while
    // still at 20, so the choice must use the priorities at the time of asking.
    high->SetEnabled(true);
    high->priority = 0;
    EXPECT_EQ(rig.LiveCamera(), low);
    engine.DestroyImmediate(low->node());
    EXPECT_EQ(rig.LiveCamera(), high);
    engine.DestroyImmediate(high->node());
    EXPECT_EQ(rig.LiveCamera(), nullptr);
    engine.Frame();  // nothing in play: the camera stays where it was
    EXPECT_EQ(Seen(), glm::vec3(1, 0, 0));
}

TEST_F(RigTest, TheFirstDriveCutsAChangeBlendsAndACutInCameraJumps) {
    VirtualCamera* a = Virtual("A", {0, 0, 0}, 10);
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(0, 0, 0));
    VirtualCamera* b = Virtual("B", {10, 0, 0}, 11);
    // The damping of the incoming camera slows the change. One frame covers only part of the 10
    // units, and six seconds, twelve times 0.5, are enough to settle within 0.001.
    b->positionDamping = 0.5f;
    engine.Frame();
    EXPECT_GT(Seen().x, 0.1f);
    EXPECT_LT(Seen().x, 9.0f);
    engine.RunFor(6.0f);
    EXPECT_NEAR(Seen().x, 10.0f, 1e-3f);

    a->cutIn = true;
    a->priority = 12;
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(0, 0, 0));
    // Cut asks for a jump on the next drive whatever the camera says.
    a->priority = 0;
    // B has a damping of 0.5 and no cutIn, so only this call explains arriving at exactly 10 in
    // one frame.
    brain->Cut();
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(10, 0, 0));
}

TEST_F(RigTest, NoiseShakesThePoseAroundTheBlendAndIsStillAtGainZero) {
    VirtualCamera* v = Virtual("Shaky", {0, 2, 0}, 10);
    v->fieldOfView = 50.0f;
    CameraNoise* noise = v->AddNoise();
    // Asking twice gives the one noise component back and does not stack a second.
    EXPECT_EQ(v->AddNoise(), noise);
    EXPECT_EQ(v->GetNoise(), noise);
    engine.RunFor(0.5f);
    EXPECT_EQ(Seen(), glm::vec3(0, 2, 0));  // added at rest
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);

    noise->amplitudeGain = 2.0f;
    noise->frequencyGain = 3.0f;
    float farthest = 0.0f;
    // The cosine of the angle to straight ahead: 1 means not turned, and the smallest value seen
    // marks the largest turn. The limit of 0.99999 below is about a quarter of a degree.
    float turned = 1.0f;
    for (int i = 0; i < 60; ++i) {
        engine.Frame();
        EXPECT_EQ(brain->blendedPose().position, glm::vec3(0, 2, 0));  // the blend stays put
        const float away = glm::distance(Seen(), glm::vec3(0, 2, 0));
        // The length of the amplitude vector is the far corner of the box the offset moves in, so
        // gain times length bounds the distance; the small addend allows for rounding.
        EXPECT_LE(away, 2.0f * glm::length(noise->positionAmplitude) + 1e-5f);
        farthest = std::max(farthest, away);
        turned = std::min(turned, glm::dot(brain->node()->forward(), glm::vec3(0, 0, 1)));
    }
    EXPECT_GT(farthest, 0.02f);
    EXPECT_LT(turned, 0.99999f);

    // Frequency gain 0 stops the noise's clock: the camera holds its shaken pose.
    noise->frequencyGain = 0.0f;
    engine.Frame();
    const glm::vec3 held = Seen();
    engine.RunFor(0.2f);
    EXPECT_EQ(Seen(), held);
    noise->amplitudeGain = 0.0f;
    engine.Frame();
    EXPECT_EQ(Seen(), glm::vec3(0, 2, 0));
    EXPECT_GT(glm::dot(brain->node()->forward(), glm::vec3(0, 0, 1)), 0.999999f);

    // The zoom offset is laid on top of the field of view without damping.
    v->rotationDamping = 5.0f;
    // 50 - 6 = 44 must show after a single frame, although a rotation damping of 5 would make a
    // damped change crawl.
    v->fieldOfViewOffset = -6.0f;
    engine.Frame();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 44.0f);
}

TEST(CameraNoise, TheSameSeedMovesAlikeAndAnotherSeedDoesNot) {
    Engine engine(Deterministic());
    engine.SetActiveScene(engine.CreateScene("Main"));
    // These components sit on plain nodes with no virtual camera, so the engine's frames alone
    // advance them. The gains are raised because noise at gain 0 gives no movement to compare.
    auto make = [&](uint32_t seed) {
        auto* n = engine.CreateNode("Noise")->AddComponent<CameraNoise>();
        n->seed = seed;
        n->amplitudeGain = n->frequencyGain = 1.0f;
        return n;
    };
    CameraNoise* a = make(7);
    CameraNoise* b = make(7);
    CameraNoise* c = make(8);
    engine.RunFor(0.3f);
    EXPECT_EQ(a->PositionOffset(), b->PositionOffset());
    EXPECT_NE(a->PositionOffset(), c->PositionOffset());
}

TEST(DampPose, TheApproachIsTheSameInEveryFrameRate) {
    CameraPose from;
    CameraPose to;
    to.position = {0.0f, 0.0f, 10.0f};
    // One step of 0.1 must equal two of 0.05. Moving by time over damping would fail: one step of
    // 0.2 leaves 8.0 of the 10 units, two steps of 0.1 leave 8.1, far outside the tolerance of
    // 0.0001.
    const CameraPose once = DampPose(from, to, 0.5f, 0.5f, 0.1f);
    const CameraPose twice = DampPose(DampPose(from, to, 0.5f, 0.5f, 0.05f), to, 0.5f, 0.5f, 0.05f);
    EXPECT_NEAR(once.position.z, twice.position.z, 1e-4f);
    EXPECT_GT(once.position.z, 0.0f);
    EXPECT_LT(once.position.z, 10.0f);
    EXPECT_EQ(DampPose(from, to, 0.0f, 0.0f, 0.016f).position, to.position);  // no damping
    EXPECT_EQ(DampPose(from, to, 0.5f, 0.5f, 0.0f).position, from.position);  // no time
}

}  // namespace
}  // namespace sf
