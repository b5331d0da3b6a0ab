/*
 * Drives the camera rig frame by frame in a deterministic engine and checks which virtual camera
 * is active, where the main camera ends up, and how shakes and zooms disturb it and wear off. A
 * test picks a mode through the manager, gives that mode's camera the runner as its target, then
 * advances time with Frame or RunFor before reading the main camera's pose. Shakes start on the
 * manager too, but their progress is read from the noise component of the current mode's group.
 * The expected values count on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "app/GameWorld.h"
#include "framework/CameraShaker.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/render/Camera.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"
#include "presentation/CameraManager.h"

namespace {

using CameraMode = CameraController::CameraMode;
// Must list the same five modes the rig has groups for: the first test walks this list and
// compares each group's active state with the mode just set.
constexpr CameraMode kModes[] = {CameraMode::Lobby, CameraMode::GameReady, CameraMode::GamePlayer,
                                 CameraMode::GameOver, CameraMode::GameClear};

/// The authored camera rig of a fresh engine, with a runner to follow.
class CameraRig : public ::testing::Test {
protected:
    CameraRig() : engine(Settings()) {
        RegisterGameTypesOnce();
        engine.SetActiveScene(engine.CreateScene("Main"));
        rig = CameraManager::Instance();
        runner = engine.CreateNode("Runner");
        runner->SetPosition({2.0f, 0.0f, 10.0f});
    }
    // Static, because the constructor calls it to build the engine before any member of the
    // fixture exists.
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }
    sf::Node& camera() { return *rig->GetMainCamera(); }
    // Hands back a copy of the group, but its pointers still lead to the rig's own components.
    // That is why Live and Noise can return references that outlast the copy. Both dereference
    // without a check, so the mode must have a complete group.
    CameraController::CameraGroup Group(CameraMode mode) { return rig->GetController()->Get(mode); }
    sf::VirtualCamera& Live(CameraMode mode) { return *Group(mode).virtualCamera; }
    sf::CameraNoise& Noise(CameraMode mode) { return *Group(mode).cameraShaker->GetNoise(); }
    // Selects the mode before setting its targets. Since SetMode stops a running shake even when
    // the mode is unchanged, a test has to call this before Shake, not after.
    void Follow(CameraMode mode) {
        rig->SetMode(mode);
        rig->SetFollowTarget(mode, runner);
        rig->SetLookAtTarget(mode, runner);
    }

    sf::Engine engine;
    CameraManager* rig = nullptr;
    sf::Node* runner = nullptr;
};

TEST_F(CameraRig, EveryModeHasAGroupAndOnlyTheCurrentModesCameraIsActive) {
    ASSERT_EQ(rig->GetController()->GetCameraGroups().size(), 5u);
    for (CameraMode mode : kModes) {
        rig->SetMode(mode);
        EXPECT_EQ(rig->GetMode(), mode);
        for (const auto& group : rig->GetController()->GetCameraGroups()) {
            ASSERT_TRUE(group.virtualCamera && group.cameraShaker && group.zoomShaker);
            // Each shaker must point at the camera of its own group, otherwise a shake in one mode
            // would move another mode's view.
            EXPECT_EQ(group.cameraShaker->virtualCamera.get(), group.virtualCamera.get());
            EXPECT_EQ(group.virtualCamera->node()->activeSelf(), group.mode == mode);
        }
    }
    EXPECT_EQ(camera().GetComponent<sf::Camera>()->depth, 10.0f);
    rig->SetFollowTarget(CameraMode::GamePlayer, runner);
    EXPECT_EQ(rig->GetTargetPosition(CameraMode::GamePlayer), runner->position());
    // The runner stands at (2, 0, 10), so a zero vector here cannot be mistaken for its position.
    EXPECT_EQ(rig->GetTargetPosition(CameraMode::Lobby), glm::vec3(0.0f));  // no target

    // A mode without a group turns every camera off and keeps the current group.
    rig->SetMode(CameraMode::GameOver);
    // GameClear is the last of the five groups, so dropping the back one leaves the other four
    // whole. GameOver was made current just before, which gives the failed change a known mode to
    // stay on.
    rig->GetController()->cameraGroup.pop_back();  // GameClear
    rig->SetMode(CameraMode::GameClear);
    EXPECT_EQ(rig->GetMode(), CameraMode::GameOver);
    for (const auto& group : rig->GetController()->GetCameraGroups())
        EXPECT_FALSE(group.virtualCamera->node()->activeSelf());
}

TEST_F(CameraRig, PlayerViewSettlesBehindAndAboveTheRunnerLookingUpTheCourse) {
    Follow(CameraMode::GamePlayer);
    const sf::VirtualCamera& live = Live(CameraMode::GamePlayer);
    ASSERT_LT(live.followOffset.z, 0.0f);  // behind: the course runs along +z
    ASSERT_GT(live.followOffset.y, 0.0f);  // above
    engine.RunFor(0.5f);
    // The runner runs on; the camera lags behind it while it moves...
    for (int i = 0; i < 60; ++i) {
        // Sixty steps of 5/60 move the runner 5 units along +z in one second.
        runner->Translate({0.0f, 0.0f, 5.0f / 60.0f});
        engine.Frame();
    }
    const glm::vec3 lagging = camera().position();
    const glm::vec3 wanted = runner->position() + live.followOffset;
    EXPECT_LT(lagging.z, wanted.z - 0.1f);
    // ...and settles on the offset once it stops.
    engine.RunFor(3.0f);
    const glm::vec3 settled = camera().position();
    EXPECT_NEAR(glm::distance(settled, runner->position() + live.followOffset), 0.0f, 1e-3f);
    const glm::vec3 aim =
        glm::normalize(runner->position() + live.lookAtOffset - camera().position());
    // The dot product of two unit vectors is the cosine of the angle between them, so above 0.9999
    // means less than about 0.8 degrees apart.
    EXPECT_GT(glm::dot(camera().forward(), aim), 0.9999f);
    EXPECT_GT(camera().forward().z, 0.5f);  // looking ahead, up the course
    EXPECT_LT(camera().forward().y, 0.0f);  // and down at it
}

TEST_F(CameraRig, ThePlayerViewNeverTurnsWhileItCatchesUpSideways) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(1.0f);
    const glm::vec3 aim = camera().forward();
    for (int i = 0; i < 60; ++i) {
        // A steady 6 units per second to the side. The heading is checked after every frame,
        // because a turn that corrected itself before the end would slip past a single check after
        // the loop.
        runner->Translate({6.0f / 60.0f, 0.0f, 0.0f});
        engine.Frame();
        // The controls take their forward from this camera's heading: it stays along +z.
        EXPECT_NEAR(camera().forward().x, 0.0f, 1e-5f);
    }
    EXPECT_GT(glm::dot(camera().forward(), aim), 0.99999f);
    EXPECT_LT(camera().position().x, runner->position().x - 0.1f);  // lagging behind
}

TEST_F(CameraRig, TheFirstDriveCutsAndAModeChangeBlends) {
    Follow(CameraMode::GamePlayer);
    engine.Frame();
    const glm::vec3 player = runner->position() + Live(CameraMode::GamePlayer).followOffset;
    // One frame is enough to arrive: there is no earlier pose to blend from, so the camera must
    // not glide in from elsewhere.
    EXPECT_NEAR(glm::distance(camera().position(), player), 0.0f, 1e-4f);

    Follow(CameraMode::GameOver);
    engine.Frame();
    const glm::vec3 over = runner->position() + Live(CameraMode::GameOver).followOffset;
    const glm::vec3 p = camera().position();
    // After one frame of the blend the camera has left the old view but is still well short of the
    // new one. The two bounds together rule out both a frozen camera and a cut.
    EXPECT_GT(glm::distance(p, player), 0.01f);
    EXPECT_GT(glm::distance(p, over), 0.5f);
    engine.RunFor(12.0f);
    EXPECT_NEAR(glm::distance(camera().position(), over), 0.0f, 1e-3f);
    // A unit vector with y below -0.7 points more than about 44 degrees downwards.
    EXPECT_LT(camera().forward().y, -0.7f);  // looking down on the fallen runner
}

TEST_F(CameraRig, TheClearViewCutsToTheFrontOfTheRunner) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(1.0f);
    Follow(CameraMode::GameClear);
    // A single frame, as opposed to the 12 seconds given to the GameOver blend: this change has to
    // be complete at once.
    engine.Frame();
    const glm::vec3 clear = runner->position() + Live(CameraMode::GameClear).followOffset;
    EXPECT_NEAR(glm::distance(camera().position(), clear), 0.0f, 1e-4f);
    EXPECT_GT(clear.z, runner->position().z);  // in front, facing back at it
    EXPECT_LT(camera().forward().z, 0.0f);
}

TEST_F(CameraRig, ACameraWithoutTargetsHoldsItsOwnPlace) {
    // Uses SetMode alone rather than Follow, so the camera gets no targets and its node's own
    // position and rotation decide the view.
    rig->SetMode(CameraMode::GameReady);
    sf::Node* ready = Live(CameraMode::GameReady).node();
    ready->SetPosition({1.0f, 20.0f, -30.0f});
    ready->LookAt({0.0f, 0.0f, 0.0f});
    engine.Frame();
    EXPECT_NEAR(glm::distance(camera().position(), ready->position()), 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(camera().forward(), ready->forward()), 0.9999f);
}

// ---- Shakes -----------------------------------------------------------------------------------

struct GainSample {
    // Seconds since the moment passed to Record as `since`, not the engine's absolute time.
    double time;
    float amplitude;
    float frequency;
};

/// Frames until both gains have been back at 0 for a frame (or `limit` seconds).
std::vector<GainSample> Record(sf::Engine& engine, const sf::CameraNoise& noise, double since,
                               float limit = 3.0f) {
    std::vector<GainSample> out;
    // The limit counts from this call, while the sample times count from `since`.
    const double end = engine.time() + limit;
    while (engine.time() < end) {
        engine.Frame();
        out.push_back({engine.time() - since, noise.amplitudeGain, noise.frequencyGain});
        // Zero gains only count as the end from the third sample on, so a shake that has barely
        // begun is not taken for a finished one. The first such zero sample is kept as the last
        // entry.
        if (out.size() > 2 && noise.amplitudeGain == 0.0f && noise.frequencyGain == 0.0f)
            break;
    }
    return out;
}

TEST_F(CameraRig, AShakeRampsLinearlyUpToItsGainsOverHalfItsTimeAndBackDownOverTheOtherHalf) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(0.5f);
    const sf::CameraNoise& noise = Noise(CameraMode::GamePlayer);
    const double start = engine.time();
    rig->Shake(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Group(CameraMode::GamePlayer).cameraShaker->IsShaking());
    const std::vector<GainSample> gains = Record(engine, noise, start);

    // Compares floats exactly on purpose: the rise has to land on its targets, not merely come
    // close. The first sample that does so splits the record into rise and fall.
    const auto peak = std::find_if(gains.begin(), gains.end(), [](const GainSample& g) {
        return g.amplitude == 2.0f && g.frequency == 3.0f;  // exactly the targets
    });
    ASSERT_NE(peak, gains.end());
    EXPECT_NEAR(peak->time, 0.5, 1.0 / 60 + 1e-6);
    for (auto g = gains.begin(); g != gains.end(); ++g) {
        // Both gains move on one ramp.
        EXPECT_NEAR(g->amplitude * 3.0f, g->frequency * 2.0f, 1e-4f) << g->time;
        if (g < peak) {
            // The rise takes half of the 1 s duration, so at 0.25 s the amplitude should be 2 *
            // 0.25 / 0.5 = 1.
            EXPECT_NEAR(g->amplitude, 2.0f * static_cast<float>(g->time / 0.5), 1e-4f) << g->time;
        } else if (g > peak + 1) {
            // The fall starts a frame after the rise has been seen at its top.
            EXPECT_LT(g->amplitude, (g - 1)->amplitude) << g->time;
            // The fall drops 2 in 0.5 s, which is 4/60 or about 0.067 per frame. The tolerance is
            // that one frame, because the fall starts a frame later than the formula assumes.
            EXPECT_NEAR(g->amplitude, 2.0f * (1.0f - static_cast<float>(g->time - 0.5) / 0.5f),
                        2.0f * 2.0f / 60.0f + 1e-4f)
                << g->time;
        }
    }
    EXPECT_EQ(gains.back().amplitude, 0.0f);
    EXPECT_EQ(gains.back().frequency, 0.0f);
    EXPECT_NEAR(gains.back().time, 1.0, 3.0 / 60);
    engine.Frame();  // the fall sees its end
    EXPECT_FALSE(Group(CameraMode::GamePlayer).cameraShaker->IsShaking());
    // Runs on past the end to show that nothing keeps driving the gains.
    engine.RunFor(0.5f);
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
    EXPECT_EQ(noise.frequencyGain, 0.0f);
}

TEST_F(CameraRig, ANewShakeRestartsFromZeroAndANoGainShakeNeverMoves) {
    Follow(CameraMode::GamePlayer);
    const sf::CameraNoise& noise = Noise(CameraMode::GamePlayer);
    rig->Shake(1.0f, 2.0f, 3.0f);
    engine.RunFor(0.3f);
    // At 0.3 s the rise has reached about 2 * 0.3 / 0.5 = 1.2.
    EXPECT_GT(noise.amplitudeGain, 1.0f);
    const double restart = engine.time();
    rig->Shake(1.0f, 2.0f, 3.0f);
    // Read before any frame has run, so Shake itself must clear the gains left by the interrupted
    // shake.
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
    EXPECT_EQ(noise.frequencyGain, 0.0f);
    engine.Frame();
    EXPECT_NEAR(noise.amplitudeGain, 2.0f * static_cast<float>((engine.time() - restart) / 0.5),
                1e-4f);

    // Either target at 0 ends both ramps at once: no rise, no fall.
    for (float amplitude : {0.0f, 2.0f}) {
        const float frequency = amplitude == 0.0f ? 3.0f : 0.0f;
        // The first pass interrupts the shake started above, so it also shows that a shake without
        // gain clears what was running.
        rig->Shake(1.0f, amplitude, frequency);
        EXPECT_FALSE(Group(CameraMode::GamePlayer).cameraShaker->IsShaking());
        // 90 frames are 1.5 s, longer than the 1 s shake would have lasted.
        for (int i = 0; i < 90; ++i) {
            engine.Frame();
            ASSERT_EQ(noise.amplitudeGain, 0.0f);
            ASSERT_EQ(noise.frequencyGain, 0.0f);
        }
    }
}

TEST_F(CameraRig, AModeChangeStopsAShakeWithBothGainsAtZero) {
    for (CameraMode next : {CameraMode::GameOver, CameraMode::GamePlayer}) {
        Follow(CameraMode::GamePlayer);
        rig->Shake(1.0f, 2.0f, 3.0f);
        engine.RunFor(0.4f);
        sf::CameraNoise& noise = Noise(CameraMode::GamePlayer);
        // Proves the shake is well under way, about 1.6 after 0.4 s, so that the zeros below mean
        // it was stopped.
        ASSERT_GT(noise.amplitudeGain, 1.0f);
        rig->SetMode(next);  // the same mode again stops it too
        EXPECT_EQ(noise.amplitudeGain, 0.0f);
        EXPECT_EQ(noise.frequencyGain, 0.0f);
        EXPECT_FALSE(Group(CameraMode::GamePlayer).cameraShaker->IsShaking());
        // Outlasts the 0.6 s the shake still had to run, so a ramp left alive would show up.
        engine.RunFor(1.0f);
        EXPECT_EQ(noise.amplitudeGain, 0.0f);
        EXPECT_EQ(noise.frequencyGain, 0.0f);
    }
}

TEST_F(CameraRig, TheLiveCameraShakesAroundItsPoseAndSettlesBackOnIt) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(2.0f);
    // Taken once the view has settled, so any later distance from it comes from the shake and not
    // from following.
    const glm::vec3 still = camera().position();
    rig->Shake(0.6f, 2.0f, 3.0f);
    float farthest = 0.0f;
    // 36 frames cover the whole 0.6 s shake, and the largest distance is kept because the camera
    // may pass through its resting place at any single frame.
    for (int i = 0; i < 36; ++i) {
        engine.Frame();
        farthest = std::max(farthest, glm::distance(camera().position(), still));
    }
    EXPECT_GT(farthest, 0.02f);
    EXPECT_LT(farthest, 0.5f);
    engine.RunFor(0.2f);
    EXPECT_NEAR(glm::distance(camera().position(), still), 0.0f, 1e-5f);
}

TEST_F(CameraRig, AZoomShakeNarrowsTheCurrentViewAndGivesItBack) {
    Follow(CameraMode::GamePlayer);
    engine.RunFor(1.0f);
    sf::Camera& real = *camera().GetComponent<sf::Camera>();
    const float wide = real.fieldOfView;
    EXPECT_FLOAT_EQ(wide, Live(CameraMode::GamePlayer).fieldOfView);
    rig->ZoomShake();
    EXPECT_TRUE(Group(CameraMode::GamePlayer).zoomShaker->isPlaying());
    EXPECT_FALSE(Group(CameraMode::Lobby).zoomShaker->isPlaying());
    float narrowest = wide;
    // Half a second must be enough for the whole zoom: the width is compared with its starting
    // value right after the loop.
    for (int i = 0; i < 30; ++i) {
        engine.Frame();
        narrowest = std::min(narrowest, real.fieldOfView);
    }
    EXPECT_LT(narrowest, wide - 3.0f);
    EXPECT_FLOAT_EQ(real.fieldOfView, wide);
    EXPECT_EQ(Live(CameraMode::GamePlayer).fieldOfViewOffset, 0.0f);
}

TEST_F(CameraRig, ShakersLoadTheAuthoredPresets) {
    Brindle::CameraShaker& shaker = *Group(CameraMode::GamePlayer).cameraShaker;
    rig->SetMode(CameraMode::GamePlayer);  // a shaker wakes with its camera
    ASSERT_FALSE(shaker.shakePresets.empty());
    const Brindle::CameraShakePreset* preset =
        shaker.Get(Brindle::CameraShakePreset::Type::Default);
    ASSERT_NE(preset, nullptr);
    EXPECT_GT(preset->duration, 0.0f);
    EXPECT_GT(preset->amplitude, 0.0f);
    EXPECT_GT(preset->frequency, 0.0f);
    shaker.Shake(Brindle::CameraShakePreset::Type::Default);
    // Half the duration is where the rise tops out, so the gain is furthest from 0 there.
    engine.RunFor(preset->duration * 0.5f);
    EXPECT_GT(shaker.GetNoise()->amplitudeGain, 0.0f);
}

}  // namespace
