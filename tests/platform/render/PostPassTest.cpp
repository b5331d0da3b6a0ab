#include <gtest/gtest.h>

#include "RenderTestWindow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"

namespace sf {
namespace {

using PostPassTest = test::RenderTestWindow;

// A look without lens effects is drawn by a program that reads each pixel straight, one with
// them by the program that bends and splits the picture. At the smallest bend the two must
// agree, so switching between them as a shake starts or ends shows no jump.
TEST_F(PostPassTest, ReadsThePictureAlikeWithAndWithoutLensEffects) {
    Node* cam = engine->CreateNode("Camera");
    cam->SetPosition({0, 3, -8});
    cam->LookAt({0, 2, 10});  // the sky shows above the shapes
    cam->AddComponent<Camera>()->fieldOfView = 60;
    Node* sun = engine->CreateNode("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<DirectionalLight>();
    engine->CreateNode("Environment")->AddComponent<Environment>();
    for (int i = 0; i < 5; ++i) {
        Node* n = engine->CreateNode("Shape");
        n->SetPosition({-4.0f + 2.0f * static_cast<float>(i), 0.5f, 4.0f});
        n->AddComponent<MeshRenderer>(i % 2 ? Primitive::Sphere : Primitive::Box,
                                      Color(0.2f * static_cast<float>(i), 0.5f, 0.8f, 1.0f),
                                      glm::vec3(1.2f));
    }
    auto* look = engine->CreateNode("Look")->AddComponent<PostProcessVolume>();
    look->settings.vignette = 0.3f;
    look->settings.saturation = 0.2f;
    look->settings.contrast = 0.1f;

    engine->Frame();
    const std::vector<uint8_t> plain = renderer->ReadPixels();
    look->settings.lensDistortion = 1e-6f;
    engine->Frame();
    const std::vector<uint8_t> lens = renderer->ReadPixels();
    ASSERT_EQ(plain.size(), lens.size());
    ASSERT_FALSE(plain.empty());

    int worst = 0;
    double sum = 0.0;
    for (size_t i = 0; i < plain.size(); ++i) {
        const int d = std::abs(static_cast<int>(plain[i]) - static_cast<int>(lens[i]));
        worst = std::max(worst, d);
        sum += d;
    }
    EXPECT_LE(worst, 2);
    EXPECT_LT(sum / static_cast<double>(plain.size()), 0.05);
    // And the look is there: the corners are darker than the middle.
    const glm::ivec2 size = renderer->frameSize();
    auto at = [&](int x, int y) {
        const uint8_t* p = &plain[(static_cast<size_t>(y) * size.x + x) * 4];
        return p[0] + p[1] + p[2];
    };
    EXPECT_LT(at(1, 1), at(size.x / 2, 1));
}

}  // namespace
}  // namespace sf
