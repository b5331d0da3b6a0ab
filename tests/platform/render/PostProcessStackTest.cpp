/*
 * Checks how a stack of looks is blended into one. Evaluate starts from the base look and applies
 * volumes and scene layers in order of rising priority, each moving the result so far towards its
 * own settings by its weight. A full weight therefore hides what came before, and a zero weight
 * changes nothing.
 */
#include "platform/render/PostProcessStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace sf {
namespace {

// Sets only the fields the tests blend; the rest keep their defaults, so whole looks can be
// compared for equality.
PostProcessSettings Look(float exposure, float vignette, glm::vec3 tint = glm::vec3(1.0f)) {
    PostProcessSettings s;
    s.exposure = exposure;
    s.vignette = vignette;
    s.tint = tint;
    return s;
}

TEST(PostProcessStackTest, NoVolumesGiveTheBaseLook) {
    PostProcessStack stack;
    EXPECT_EQ(stack.Evaluate(), PostProcessSettings{});
    // The base is changed in place and read by the next Evaluate.
    stack.base().contrast = 0.25f;
    EXPECT_FLOAT_EQ(stack.Evaluate().contrast, 0.25f);
}

TEST(PostProcessStackTest, WeightsBlendFromTheBaseTowardsEachLook) {
    struct Case {
        float weight;
        float exposure;
    };
    // Weights outside 0..1 are clamped.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{1.0f, 2.0f}, Case{3.0f, 2.0f},
                         Case{-1.0f, 0.0f}}) {
        PostProcessStack stack;
        stack.AddVolume(Look(2.0f, 0.0f), c.weight);
        EXPECT_FLOAT_EQ(stack.Evaluate().exposure, c.exposure) << "weight " << c.weight;
    }
}

TEST(PostProcessStackTest, CrossFadeStartsOnTheOldLookAndEndsExactlyOnTheNewOne) {
    PostProcessStack stack;
    const auto old = stack.AddVolume(Look(1.0f, 0.2f, {1, 0, 0}));
    const auto next = stack.AddVolume(Look(-1.0f, 0.6f, {0, 0, 1}), 0.0f);
    // The old look was added at full weight and the new one at 0. The comparison is exact, so
    // blending at either end must leave no rounding error.
    EXPECT_EQ(stack.Evaluate(), *stack.settings(old));
    // Halfway the old look covers half of the base and the new one half of that mix:
    // exposure = ((0 + 1) / 2 - 1) / 2.
    stack.SetWeight(old, 0.5f);
    stack.SetWeight(next, 0.5f);
    EXPECT_FLOAT_EQ(stack.Evaluate().exposure, -0.25f);
    EXPECT_FLOAT_EQ(stack.Evaluate().tint.b, 0.75f);  // (1 + 0) / 2, then halfway to 1
    stack.SetWeight(old, 0.0f);
    stack.SetWeight(next, 1.0f);
    EXPECT_EQ(stack.Evaluate(), *stack.settings(next));
}

TEST(PostProcessStackTest, HigherPriorityIsAppliedLastWhateverTheOrderAdded) {
    PostProcessStack stack;
    stack.AddVolume(Look(4.0f, 0.0f), 1.0f, 5);
    stack.AddVolume(Look(-4.0f, 0.0f), 1.0f, 0);
    EXPECT_FLOAT_EQ(stack.Evaluate().exposure, 4.0f);
    // Half of the winner over the full loser.
    PostProcessStack half;
    half.AddVolume(Look(4.0f, 0.0f), 0.5f, 5);
    half.AddVolume(Look(-4.0f, 0.0f), 1.0f, 0);
    // The lower priority goes first at full weight, giving -4; half of the way from there to 4 is
    // 0.
    EXPECT_FLOAT_EQ(half.Evaluate().exposure, 0.0f);
}

TEST(PostProcessStackTest, SceneLayersJoinTheStackAndUnknownIdsAreRefused) {
    PostProcessStack stack;
    const auto id = stack.AddVolume(Look(2.0f, 0.0f), 0.5f);
    const PostProcessSettings scene = Look(0.0f, 1.0f);
    // The layer holds a pointer, so the scene look must outlive the call. The entry without
    // settings is skipped, though its priority is the highest.
    const std::vector<PostProcessLayer> layers = {{&scene, 1.0f, 1}, {nullptr, 1.0f, 2}};
    const PostProcessSettings s = stack.Evaluate(layers);
    EXPECT_FLOAT_EQ(s.vignette, 1.0f);
    // The stack's volume alone would give 2 * 0.5 = 1; the scene layer, applied after it at full
    // weight, brings that back to 0.
    EXPECT_FLOAT_EQ(s.exposure, 0.0f);

    EXPECT_FALSE(stack.SetWeight(id + 100, 1.0f));
    EXPECT_EQ(stack.settings(id + 100), nullptr);
    EXPECT_FLOAT_EQ(stack.weight(id + 100), 0.0f);
    EXPECT_TRUE(stack.RemoveVolume(id));
    // An id stops being valid once its volume is removed, so a second removal reports false.
    EXPECT_FALSE(stack.RemoveVolume(id));
    EXPECT_EQ(stack.Evaluate(), PostProcessSettings{});
}

}  // namespace
}  // namespace sf
