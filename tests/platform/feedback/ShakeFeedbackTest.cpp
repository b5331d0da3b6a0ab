/*
 * Checks that a shake applies its effect on top of the value it found and gives that value back
 * exactly when it ends, is restarted or has its node deactivated. Shakers are components that act
 * on a camera or a post-process volume, found on their own node or assigned. Play starts the
 * shake, engine frames of 1/60 s advance it, and a curve value of at most full strength scales the
 * configured amount. Several shakers may run on one volume, each touching its own values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/TestEngine.h"
#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {
namespace {

using sftest::Deterministic;

TEST(ShakeCurve, EveryCurveEndsAtRestAndStaysWithinFullStrength) {
    EXPECT_FLOAT_EQ(EvaluateShakeCurve(ShakeCurve::Bell, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(EvaluateShakeCurve(ShakeCurve::Decay, 0.0f), 1.0f);
    for (ShakeCurve c : {ShakeCurve::Bell, ShakeCurve::Decay, ShakeCurve::Wobble}) {
        // A curve ending off zero would make the shaken value jump when the shake stops.
        EXPECT_NEAR(EvaluateShakeCurve(c, 1.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EvaluateShakeCurve(c, 3.0f), 0.0f, 1e-6f);  // clamped
        for (float t = 0.0f; t <= 1.0f; t += 0.01f)
            EXPECT_LE(std::abs(EvaluateShakeCurve(c, t)), 1.0f);
    }
    EXPECT_LT(EvaluateShakeCurve(ShakeCurve::Wobble, 0.25f), 0.0f);  // it swings both ways
}

TEST(FieldOfViewShaker, APunchNarrowsTheViewForItsDurationAndGivesItBackExactly) {
    Engine engine(Deterministic());
    engine.SetActiveScene(engine.CreateScene("Main"));
    Node* n = engine.CreateNode("Camera");
    auto* camera = n->AddComponent<VirtualCamera>();
    camera->fieldOfViewOffset = 1.5f;  // something else's offset stays under the punch
    auto* zoom = n->AddComponent<FieldOfViewShaker>();  // finds the camera on its node
    zoom->duration = 0.5f;
    zoom->amount = -8.0f;
    zoom->Play();
    ASSERT_TRUE(zoom->isPlaying());
    float lowest = 1.5f;
    // 29 frames are about 0.483 s, so every check falls within the 0.5 s shake.
    for (int i = 0; i < 29; ++i) {
        engine.Frame();
        lowest = std::min(lowest, camera->fieldOfViewOffset);
        EXPECT_LE(camera->fieldOfViewOffset, 1.5f);
    }
    // 1.5 - 8 is -6.5; the tolerance allows for frames that miss the exact peak.
    EXPECT_NEAR(lowest, 1.5f - 8.0f, 0.05f);
    engine.RunFor(0.1f);
    EXPECT_FALSE(zoom->isPlaying());
    EXPECT_EQ(camera->fieldOfViewOffset, 1.5f);

    // Deactivated mid-punch, it gives the view back at once.
    zoom->Play();
    engine.RunFor(0.2f);
    EXPECT_LT(camera->fieldOfViewOffset, 0.0f);
    n->SetActive(false);
    // No frame runs between: the offset is back as soon as SetActive returns.
    EXPECT_EQ(camera->fieldOfViewOffset, 1.5f);
    EXPECT_FALSE(zoom->isPlaying());
}

class VolumeShakeTest : public ::testing::Test {
protected:
    VolumeShakeTest() : engine(Deterministic()) {
        engine.SetActiveScene(engine.CreateScene("Main"));
        node = engine.CreateNode("Look");
        volume = node->AddComponent<PostProcessVolume>();
        volume->weight = 0.7f;
        volume->settings.exposure = 0.25f;
        volume->settings.saturation = 0.1f;
        volume->settings.tint = {1.0f, 0.9f, 0.8f};
        volume->settings.chromaticAberration = 0.05f;
        volume->settings.vignette = 0.3f;
        // Copied after the last change above; an earlier copy would not match the look the shakers
        // start from.
        authored = volume->settings;
    }
    Engine engine;
    Node* node = nullptr;
    PostProcessVolume* volume = nullptr;
    PostProcessSettings authored;
};

TEST_F(VolumeShakeTest, ShakersMoveOnlyTheirOwnValuesTogetherAndRestoreTheLookExactly) {
    auto* color = node->AddComponent<ColorAdjustmentShaker>();
    color->curve = ShakeCurve::Decay;
    color->duration = 0.6f;
    color->saturation = -1.0f;
    color->hueShift = 40.0f;
    color->tint = {1.0f, 0.5f, 0.5f};
    auto* split = node->AddComponent<ChromaticAberrationShaker>();
    split->curve = ShakeCurve::Decay;
    split->duration = 0.3f;
    auto* lens = node->AddComponent<LensDistortionShaker>();
    // Assigned by hand here, while the other two shakers get the volume from their shared node.
    lens->volume = volume;
    lens->curve = ShakeCurve::Decay;
    lens->intensity = -0.5f;

    color->Play();
    split->Play();
    lens->Play();
    // Decay starts at full strength.
    const PostProcessSettings& s = volume->settings;
    // Saturation is added to: 0.1 - 1.0 = -0.9. Tint is multiplied: 0.9 * 0.5 = 0.45 for green.
    EXPECT_FLOAT_EQ(s.saturation, 0.1f - 1.0f);
    EXPECT_FLOAT_EQ(s.hueShift, 40.0f);
    EXPECT_FLOAT_EQ(s.tint.g, 0.45f);
    // The shaker's amount is left at its default, and 0.05 rises by 1.0.
    EXPECT_FLOAT_EQ(s.chromaticAberration, 1.05f);
    EXPECT_FLOAT_EQ(s.lensDistortion, -0.5f);
    EXPECT_EQ(s.exposure, authored.exposure);  // amounts of 0 leave a value alone
    EXPECT_EQ(s.vignette, authored.vignette);  // not a shaken value at all
    EXPECT_EQ(volume->weight, 0.7f);

    // The short one ends first and puts back only its own value.
    engine.RunFor(0.4f);
    // 0.4 s is past split's 0.3 s but within color's 0.6 s.
    EXPECT_FALSE(split->isPlaying());
    EXPECT_EQ(s.chromaticAberration, authored.chromaticAberration);
    EXPECT_TRUE(color->isPlaying());
    EXPECT_GT(s.hueShift, 0.0f);
    EXPECT_LT(s.hueShift, 40.0f);
    engine.RunFor(0.3f);
    EXPECT_FALSE(color->isPlaying());
    EXPECT_FALSE(lens->isPlaying());
    EXPECT_EQ(volume->settings, authored);
}

TEST_F(VolumeShakeTest, PlayingAgainWhileItRunsStartsOverFromTheLookItFound) {
    auto* split = node->AddComponent<ChromaticAberrationShaker>();
    split->duration = 0.5f;
    split->Play();
    engine.RunFor(0.25f);  // the bell's top
    EXPECT_GT(volume->settings.chromaticAberration, 0.9f);
    split->Play();  // not taken as the look to go back to
    // The bell begins at rest, so this reads 0.05 again; had the second Play taken the shaken
    // value as its base, it would read about 1.05.
    EXPECT_FLOAT_EQ(volume->settings.chromaticAberration, authored.chromaticAberration);
    engine.RunFor(0.6f);
    EXPECT_EQ(volume->settings, authored);

    // Without a volume there is nothing to shake.
    auto* lost = engine.CreateNode("Empty")->AddComponent<LensDistortionShaker>();
    lost->Play();
    EXPECT_FALSE(lost->isPlaying());
}

}  // namespace
}  // namespace sf
