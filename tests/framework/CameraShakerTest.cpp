/*
 * Checks how a camera shaker gets its virtual camera and moves the gains of that camera's noise
 * channel. The fixture builds a deterministic engine with a small camera tree and one shaker; the
 * tests then step frames, since both the camera lookup and the shake advance with the engine.
 * Presets belong to the engine, so shakers created at different times must see the same list.
 */
#include "framework/CameraShaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/CameraShakePresets.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"

namespace {

sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

class CameraShakerTest : public ::testing::Test {
protected:
    CameraShakerTest() : engine(Deterministic()) {
        Brindle::RegisterCameraShakerTypes(sf::TypeRegistry::Global());
        engine.SetActiveScene(engine.CreateScene("Main"));
        // A decoy camera that draws less, and the main one with its virtual camera below it.
        engine.CreateNode("Other")->AddComponent<sf::Camera>()->depth = -1.0f;
        sf::Node* main = engine.CreateNode("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<sf::Camera>();
        sf::Node* rig = engine.CreateNode("Rig", main);
        // An empty sibling placed ahead of the virtual camera, so the search has to pass over a
        // child without the component instead of stopping at the first one.
        engine.CreateNode("Holder", rig);
        virtualCamera = engine.CreateNode("CM", rig)->AddComponent<sf::VirtualCamera>();
        shaker = engine.CreateNode("Shaker")->AddComponent<Brindle::CameraShaker>();
    }
    sf::Engine engine;
    sf::VirtualCamera* virtualCamera = nullptr;
    Brindle::CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, WithoutACameraItTakesTheFirstVirtualCameraUnderTheMainCamera) {
    // Creation alone does not resolve the camera; the field is filled in by the first frame.
    EXPECT_FALSE(shaker->virtualCamera);
    EXPECT_FALSE(shaker->shakePresets.empty());  // loaded on creation
    engine.Frame();
    EXPECT_EQ(shaker->virtualCamera.get(), virtualCamera);
    // Its noise channel is added at rest on first use.
    ASSERT_EQ(virtualCamera->GetNoise(), nullptr);
    sf::CameraNoise* noise = shaker->GetNoise();
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(virtualCamera->GetNoise(), noise);
    EXPECT_EQ(noise->amplitudeGain, 0.0f);
    shaker->Shake(1.0f, 2.0f, 3.0f);
    engine.RunFor(0.25f);
    // A quarter of the way through a one-second shake both gains stand at half of what was asked:
    // 2 × 0.5 = 1 for amplitude and 3 × 0.5 = 1.5 for frequency.
    EXPECT_NEAR(noise->amplitudeGain, 1.0f, 0.05f);
    EXPECT_NEAR(noise->frequencyGain, 1.5f, 0.05f);
}

TEST_F(CameraShakerTest, EveryShakerOfAnEngineSharesThePresetsReadOnce) {
    // A shaker woken in play (the match camera's) must not read the folder again.
    const Brindle::CameraShakePresets::List& presets = Brindle::CameraShakePresets::Of(engine);
    ASSERT_FALSE(presets.empty());
    Brindle::CameraShaker* later =
        engine.CreateNode("Later")->AddComponent<Brindle::CameraShaker>();
    // Comparing the data pointers proves shared storage; two equal lists read separately would
    // fail here.
    EXPECT_EQ(shaker->shakePresets.data(), presets.data());
    EXPECT_EQ(later->shakePresets.data(), presets.data());
    EXPECT_EQ(later->Get(Brindle::CameraShakePreset::Type::Default), presets.front().get());
}

TEST_F(CameraShakerTest, AShakeOfNoLengthNeverLeavesTheGainsUndefined) {
    shaker->virtualCamera = virtualCamera;
    engine.Frame();
    const sf::CameraNoise& noise = *shaker->GetNoise();
    // With a length of zero, elapsed time over length would be 0 / 0, which is NaN. The loop reads
    // the gains before stepping, so the state right after this call is checked too.
    shaker->Shake(0.0f, 2.0f, 3.0f);
    for (int i = 0; i < 10; ++i) {
        ASSERT_FALSE(std::isnan(noise.amplitudeGain) || std::isnan(noise.frequencyGain));
        ASSERT_LE(noise.amplitudeGain, 2.0f);
        engine.Frame();
    }
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_EQ(noise.amplitudeGain, 0.0f);
    EXPECT_EQ(noise.frequencyGain, 0.0f);
    // Shaking by a type no preset carries, or by no preset, does nothing.
    shaker->shakePresets = {};
    shaker->Shake(Brindle::CameraShakePreset::Type::Default);
    EXPECT_FALSE(shaker->IsShaking());
}

}  // namespace
