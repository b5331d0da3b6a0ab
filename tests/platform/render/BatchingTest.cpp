#include <gtest/gtest.h>

#include "RenderTestWindow.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"

namespace sf {
namespace {

class BatchingTest : public test::RenderTestWindow {
protected:
    MeshRenderer* Shape(Primitive p, const Color& c, glm::vec3 pos, glm::vec3 size,
                        bool isStatic = false) {
        Node* n = engine->CreateNode("Shape");
        n->SetPosition(pos);
        auto* r = n->AddComponent<MeshRenderer>(p, c, size);
        r->isStatic = isStatic;
        return r;
    }

    /// A field of many copies of a few shapes, on a static ground between static walls.
    void BuildField() {
        Node* cam = engine->CreateNode("Camera");
        cam->SetPosition({0, 9, -12});
        cam->LookAt({0, 0, 12});
        cam->AddComponent<Camera>()->fieldOfView = 55;
        Node* sun = engine->CreateNode("Sun");
        sun->SetEulerAngles({50, -30, 0});
        sun->AddComponent<DirectionalLight>()->shadowDistance = 40;
        engine->CreateNode("Environment")->AddComponent<Environment>();
        Shape(Primitive::Box, Rgba8(200, 180, 140), {0, -0.5f, 20}, {20, 1, 60}, true)
            ->castShadows = false;
        Shape(Primitive::Box, Rgba8(140, 130, 120), {-10.5f, 1, 20}, {1, 2, 60}, true);
        Shape(Primitive::Box, Rgba8(140, 130, 120), {10.5f, 1, 20}, {1, 2, 60}, true);
        for (int i = 0; i < 80; ++i) {
            const float x = -8.0f + 2.0f * static_cast<float>(i % 9);
            const float z = 2.0f * static_cast<float>(i / 9);
            const Color c(0.3f + 0.08f * static_cast<float>(i % 8), 0.4f,
                          0.9f - 0.1f * static_cast<float>(i % 7), 1.0f);
            if (i % 3 == 0)
                Shape(Primitive::Sphere, c, {x, 0.6f, z}, glm::vec3(1.2f));
            else if (i % 3 == 1)
                Shape(Primitive::Capsule, c, {x, 1.0f, z}, {0.7f, 2.0f, 0.7f});
            else
                Shape(Primitive::Box, c, {x, 0.5f, z}, glm::vec3(1.0f))
                    ->node()
                    ->SetEulerAngles({0, 10.0f * static_cast<float>(i), 0});
        }
        Shape(Primitive::Box, Color(0.6f, 0.9f, 1.0f, 0.4f), {1, 1, 1}, {3, 2, 0.2f});
    }

    std::vector<uint8_t> Frame(bool batching) {
        RendererSettings s = renderer->settings();
        s.batching = batching;
        renderer->SetSettings(s);
        engine->Frame();
        return renderer->ReadPixels();
    }
};

TEST_F(BatchingTest, ManyCopiesOfOneShapeDrawTheSamePictureInFewerCalls) {
    BuildField();
    const std::vector<uint8_t> batched = Frame(true);
    const Renderer::Stats on = renderer->lastFrameStats();
    const std::vector<uint8_t> unbatched = Frame(false);
    const Renderer::Stats off = renderer->lastFrameStats();
    ASSERT_EQ(batched.size(), unbatched.size());
    ASSERT_FALSE(batched.empty());

    // The same meshes in view and in the shadow map, in a handful of calls instead of one each.
    EXPECT_EQ(on.meshes, off.meshes);
    EXPECT_EQ(on.shadowCasters, off.shadowCasters);
    EXPECT_GT(off.meshes, 60);
    EXPECT_LT(on.drawCalls * 5, off.drawCalls);
    EXPECT_LE(on.shadowDrawCalls, 4);

    // The same picture: merged static meshes are placed on the CPU, so an edge pixel may
    // round the other way, nothing more.
    size_t off16 = 0;
    double sum = 0.0;
    for (size_t i = 0; i < batched.size(); ++i) {
        const int d = std::abs(static_cast<int>(batched[i]) - static_cast<int>(unbatched[i]));
        sum += d;
        off16 += d > 16;
    }
    EXPECT_LT(sum / static_cast<double>(batched.size()), 0.2);
    EXPECT_LT(static_cast<double>(off16) / static_cast<double>(batched.size()), 0.001);
}

TEST_F(BatchingTest, MeshesOutOfViewAndShadowsThatCannotReachItAreSkipped) {
    BuildField();
    engine->Frame();
    const Renderer::Stats before = renderer->lastFrameStats();
    // Behind the camera, high up: neither it nor its shadow (cast forward and down, onto the
    // ground in front of the camera at the most) can be seen... unless it falls into view.
    MeshRenderer* behind = Shape(Primitive::Sphere, Color(1, 0, 0, 1), {0, 2, -40}, glm::vec3(1));
    engine->Frame();
    const Renderer::Stats after = renderer->lastFrameStats();
    EXPECT_EQ(after.meshes, before.meshes);
    EXPECT_EQ(after.shadowCasters, before.shadowCasters);
    // Moved into view it is drawn and casts.
    behind->node()->SetPosition({0, 2, 8});
    engine->Frame();
    EXPECT_EQ(renderer->lastFrameStats().meshes, before.meshes + 1);
    EXPECT_EQ(renderer->lastFrameStats().shadowCasters, before.shadowCasters + 1);
}

TEST_F(BatchingTest, StaticMeshesAreMergedAgainWhenOneIsTurnedOff) {
    BuildField();
    engine->Frame();
    const std::vector<uint8_t> walls = renderer->ReadPixels();
    const int meshes = renderer->lastFrameStats().meshes;
    // Turning a static wall off is seen, as is turning it back on.
    Node* wall = nullptr;
    for (const auto& root : engine->scenes().front()->roots())
        if (auto* r = root->GetComponent<MeshRenderer>();
            r && r->isStatic && !wall && r->node()->position().x < -10.0f)
            wall = root.get();
    ASSERT_NE(wall, nullptr);
    wall->SetActive(false);
    engine->Frame();
    EXPECT_EQ(renderer->lastFrameStats().meshes, meshes - 1);
    EXPECT_NE(renderer->ReadPixels(), walls);
    wall->SetActive(true);
    engine->Frame();
    EXPECT_EQ(renderer->lastFrameStats().meshes, meshes);
    EXPECT_EQ(renderer->ReadPixels(), walls);
}

}  // namespace
}  // namespace sf
