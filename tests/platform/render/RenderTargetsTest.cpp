/*
 * Opens a hidden window with chosen renderer settings, draws a small scene and compares the
 * renderer's reported buffer sizes with sizes worked out by hand. The fixture's empty SetUp leaves
 * the window closed, so a test calls Open first, then BuildView, then Frame, since the figures
 * describe the last frame drawn. Settings or lights are then changed on the live renderer, and
 * another frame shows whether the buffers followed.
 */
#include <gtest/gtest.h>

#include "RenderTestWindow.h"

#include <algorithm>

#include "platform/render/gl/GlApi.h"

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"

namespace sf {
namespace {

class RenderTargetsTest : public test::RenderTestWindow {
protected:
    void SetUp() override {}  // each test opens the window with its own settings

    void BuildView() {
        Node* cam = engine->CreateNode("Camera");
        cam->SetPosition({0, 3, -6});
        cam->LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
        engine->CreateNode("Sun")->AddComponent<DirectionalLight>();
        engine->CreateNode("Ball")->AddComponent<MeshRenderer>(Primitive::Sphere, Color(1.0f));
    }
};

TEST_F(RenderTargetsTest, SampleCountAndShadowSizeFromTheSettingsSizeTheBuffers) {
    RendererSettings settings;
    settings.msaaSamples = 2;
    settings.shadowMapSize = 512;
    settings.keepFrame = true;
    Open(settings);
    // A skip or a failed ASSERT inside Open only returns from Open, so without this check the test
    // would go on with a null engine or renderer.
    if (IsSkipped() || HasFatalFailure())
        return;
    BuildView();
    engine->Frame();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(2, static_cast<int>(maxSamples));
    const glm::ivec2 size = renderer->frameSize();
    const size_t pixels = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    const Renderer::Stats& s = renderer->lastFrameStats();
    EXPECT_EQ(s.targetSamples, samples);
    EXPECT_EQ(s.shadowMapSize, 512);
    // Multisampled colour and depth, the resolved scene, the kept frame and the shadow map.
    const size_t resolve = samples > 1 ? pixels * 4 : 0;
    // Colour and depth take 4 bytes each per sample. With 2 samples that is 16 + 4 resolved + 4
    // kept = 24 bytes per pixel, plus 524288 for the shadow map at 2 bytes a texel.
    EXPECT_EQ(s.targetBytes, pixels * 8 * samples + resolve + pixels * 4 + 512 * 512 * 2);
    EXPECT_FALSE(renderer->ReadPixels().empty());

    // One sample, no shadows and no kept frame: a colour and a depth buffer, nothing else.
    settings.msaaSamples = 1;
    settings.shadowMapSize = 0;
    settings.keepFrame = false;
    renderer->SetSettings(settings);
    engine->Frame();
    EXPECT_EQ(renderer->lastFrameStats().targetSamples, 1);
    EXPECT_EQ(renderer->lastFrameStats().shadowMapSize, 0);
    EXPECT_EQ(renderer->lastFrameStats().targetBytes, pixels * 8);
    EXPECT_TRUE(renderer->ReadPixels().empty());
}

TEST_F(RenderTargetsTest, NoShadowMapIsKeptWhileNoLightCastsShadows) {
    RendererSettings settings;
    settings.shadowMapSize = 256;
    Open(settings);
    if (IsSkipped() || HasFatalFailure())
        return;
    BuildView();
    engine->Frame();
    // The setting stays at 256 throughout; the reported size drops to 0 once the only light stops
    // casting.
    EXPECT_EQ(renderer->lastFrameStats().shadowMapSize, 256);
    engine->FindComponent<DirectionalLight>()->castShadows = false;
    engine->Frame();
    EXPECT_EQ(renderer->lastFrameStats().shadowMapSize, 0);
}

}  // namespace
}  // namespace sf
