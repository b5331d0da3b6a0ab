/*
 * Runs whole frames through the engine and renderer in a hidden window and judges them by GL
 * errors, logged errors, frame statistics and pixels read back. The first test fills a scene with
 * BuildCourse, moves the trail's node while twenty frames pass, then samples the picture. The
 * second has no camera, so only the overlay drawn by its canvas handler can show up against black.
 * It also checks the keep-awake switch and the screen size that Input reports.
 */
#include <gtest/gtest.h>

#include "RenderTestWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Environment.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlCheck.h"

namespace sf {
namespace {

class RenderSmokeTest : public test::RenderTestWindow {
protected:
    // Returns the node so that a caller can go on to change it, as the crate does with its
    // rotation.
    Node* Shape(const char* name, Primitive p, const Color& c, glm::vec3 pos, glm::vec3 size) {
        Node* n = engine->CreateNode(name);
        n->SetPosition(pos);
        n->AddComponent<MeshRenderer>(p, c, size);
        return n;
    }

    // Sets up the scene and the overlay handler. It makes twelve Shape calls, a number the test
    // compares with the mesh statistic, so a shape added here changes that expectation too.
    void BuildCourse() {
        Node* cam = engine->CreateNode("Main Camera");
        cam->SetPosition({0, 7, -9});
        cam->LookAt({0, 1.5f, 10});
        cam->AddComponent<Camera>()->fieldOfView = 55;
        Node* sun = engine->CreateNode("Sun");
        sun->SetEulerAngles({50, -35, 0});
        sun->AddComponent<DirectionalLight>();
        engine->CreateNode("Environment")->AddComponent<Environment>();

        Shape("Ground", Primitive::Plane, Rgba8(120, 186, 98), {0, 0, 40}, {14, 1, 120});
        // At 0.02 high and centred on 0.01, the lane rests on the ground plane and its top lies
        // just above it. Two surfaces at the same height would fight for the same depth values.
        Shape("Lane", Primitive::Box, Rgba8(222, 200, 150), {0, 0.01f, 40}, {4, 0.02f, 120});
        // The ground is 14 wide and ends at x = -7 and 7. A wall 1 wide centred on 7.5 covers 7 to
        // 8, so it starts where the ground stops.
        Shape("Wall L", Primitive::Box, Rgba8(170, 160, 150), {-7.5f, 0.75f, 40}, {1, 1.5f, 120});
        Shape("Wall R", Primitive::Box, Rgba8(170, 160, 150), {7.5f, 0.75f, 40}, {1, 1.5f, 120});
        Shape("Crate", Primitive::Box, Rgba8(214, 120, 60), {-3, 0.75f, 4}, {1.5f, 1.5f, 1.5f})
            ->SetEulerAngles({0, 30, 0});
        Shape("Ball", Primitive::Sphere, Rgba8(80, 140, 230), {3, 1, 5}, glm::vec3(2));
        Shape("Runner", Primitive::Capsule, Rgba8(240, 80, 90), {0, 1, 2}, {0.8f, 2, 0.8f});
        Shape("Post", Primitive::Cylinder, Rgba8(250, 230, 90), {-4, 1.5f, 12}, {1, 3, 1});
        Shape("Cone", Primitive::Cone, Rgba8(255, 140, 40), {2.5f, 0.6f, 10}, {1, 1.2f, 1});
        Shape("Ramp", Primitive::Wedge, Rgba8(150, 110, 200), {0, 0.5f, 16}, {3, 1, 3});
        Shape("Goal", Primitive::Arch, Rgba8(250, 250, 250), {0, 3, 30}, {10, 6, 1});
        // An alpha of 0.4 makes this the one see-through mesh, and it still counts among the
        // twelve.
        Shape("Glass", Primitive::Box, Color(0.6f, 0.9f, 1.0f, 0.4f), {1.5f, 1, 7}, {1, 2, 0.2f});

        Node* dust = engine->CreateNode("Dust");
        dust->SetPosition({-1.6f, 0.2f, 1});
        auto* ps = dust->AddComponent<ParticleSystem>();
        ps->rate = 60;
        ps->speed = {1, 2};
        ps->lifetime = {0.6f, 1.0f};
        ps->size = {0.3f, 0.5f};
        ps->coneAngle = 60;
        ps->colorOverLife =
            ColorGradient(Color(0.55f, 0.4f, 0.3f, 0.9f), Color(0.5f, 0.35f, 0.3f, 0));

        // Kept in a member because the test has to move this node between frames; a trail is made
        // of the places its node has been.
        trailNode = engine->CreateNode("Spark");
        auto* trail = trailNode->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->startColor = Color(1.0f, 0.6f, 0.2f, 1.0f);
        trail->endColor = Color(1.0f, 0.2f, 0.1f, 0.0f);
        trail->additive = true;

        auto* look = engine->CreateNode("Look")->AddComponent<PostProcessVolume>();
        look->settings.vignette = 0.35f;
        look->settings.saturation = 0.1f;

        // The handler takes the size from the canvas whenever it draws, so the layout follows the
        // window. The panel keeps 20 units free on either side: a canvas 1280 wide gives it a
        // width of 1240.
        renderer->onDrawOverlay += [](Canvas2D& c) {
            const glm::vec2 size = c.size();
            c.FillRect({20, 20, size.x - 40, 90}, Color(0.1f, 0.12f, 0.2f, 0.75f), 18);
            TextStyle title;
            title.font = FontStyle::Bold;
            title.size = 44;
            title.align = TextAlign::Center;
            title.valign = TextVAlign::Middle;
            title.outline = 3;
            c.DrawText("Stillfire", Rect{20, 20, size.x - 40, 90}, title);
            TextStyle small;
            small.size = 22;
            small.color = Rgba8(40, 40, 60);
            small.align = TextAlign::Right;
            small.valign = TextVAlign::Bottom;
            c.DrawText("Stage 1  00:42", glm::vec2(size.x - 20, size.y - 20), small);
            c.FillCircle({70, size.y - 70}, 40, Color(1, 1, 1, 0.5f));
            c.StrokeCircle({70, size.y - 70}, 50, Color(1, 1, 1, 0.9f), 4);
        };
    }

    // Null until BuildCourse has run, so a test that moves the trail must call that first.
    Node* trailNode = nullptr;
};

TEST_F(RenderSmokeTest, RendersACourseAndSavesAPicture) {
    BuildCourse();
    // Created after BuildCourse, so just the messages of the frames and checks that follow are
    // counted.
    LogCapture log;
    // The counter is a running total, so the frames are judged by its change and not by its value.
    const int errorsBefore = gl::ErrorCount();
    for (int i = 0; i < 20; ++i) {
        // t runs from 0 to 0.95, which takes x from -2 to 1.8. The position is set before each
        // Frame so that the trail sees the new place in that same frame.
        const float t = static_cast<float>(i) / 20.0f;
        trailNode->SetPosition({-2.0f + 4.0f * t, 2.0f + std::sin(t * 6.0f), 6.0f});
        engine->Frame();
    }
    EXPECT_EQ(gl::ErrorCount(), errorsBefore);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const Renderer::Stats& stats = renderer->lastFrameStats();
    EXPECT_TRUE(stats.cameraFound);
    EXPECT_EQ(stats.meshes, 12);
    EXPECT_GT(stats.particles, 0);
    EXPECT_GT(stats.canvasVertices, 0);

    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / "stillfire_render_smoke.png";
    // This has to hold before going on, because file_size throws when the file does not exist.
    ASSERT_TRUE(renderer->SaveScreenshot(png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    std::printf("screenshot: %s\n", png.string().c_str());

    const glm::ivec2 size = renderer->frameSize();
    const std::vector<uint8_t> px = renderer->ReadPixels();
    // Four bytes per pixel. The check comes before at(), which indexes the buffer without testing
    // its bounds.
    ASSERT_EQ(px.size(), static_cast<size_t>(size.x) * size.y * 4);
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * size.x + x) * 4]; };
    // Sky above, bluer than it is red; grass at the bottom corner, greener than it is blue.
    const uint8_t* sky = at(size.x / 2, size.y / 8);
    EXPECT_GT(sky[2], sky[0]);
    // In a 1280 by 720 frame this is pixel (128, 612). With canvas units equal to pixels, that is
    // about 69 from the centre of the overlay's ring at (70, 650), whose radius is 50, so the
    // sample shows the scene.
    const uint8_t* grass = at(size.x / 10, size.y * 17 / 20);
    EXPECT_GT(grass[1], grass[2]);
}

TEST_F(RenderSmokeTest, WithoutACameraTheFrameIsBlackAndTheCanvasStillDraws) {
    // A green PNG drawn top right, a red square top left.
    const std::filesystem::path png =
        std::filesystem::temp_directory_path() / "stillfire_render_icon.png";
    std::vector<uint8_t> icon(16 * 16 * 4);
    // The buffer starts out zeroed, so setting the second and fourth byte of each pixel gives
    // opaque green.
    for (size_t i = 0; i < icon.size(); i += 4)
        icon[i + 1] = icon[i + 3] = 255;
    ASSERT_TRUE(WritePng(png.string(), 16, 16, icon.data()));
    // The handler refers to png by reference, so frames may run only while this test body is still
    // active.
    renderer->onDrawOverlay += [&](Canvas2D& c) {
        c.FillRect({0, 0, 10, 10}, Color(1, 0, 0, 1));
        c.DrawImage(png.string(), {c.size().x - 32, 0, 32, 32});
    };
    Input& input = engine->AddSystem<Input>();
    engine->SetKeepAwake(true);
    // The switch is checked after a frame each time, not straight after SetKeepAwake. Keeping
    // awake means that SDL's screen saver is disabled, hence the reversed expectations.
    engine->Frame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    engine->SetKeepAwake(false);
    engine->Frame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(input.screenWidth(), window->size().x);  // pointers and canvas share units
    EXPECT_EQ(input.screenHeight(), window->size().y);
    EXPECT_FALSE(renderer->lastFrameStats().cameraFound);
    const std::vector<uint8_t> px = renderer->ReadPixels();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 255);  // the red square in the top-left corner
    // The byte count divided by 8 is half the number of pixels, and times 4 makes it a byte offset
    // again. For 1280 by 720 that is pixel 460800, the first one in row 360, well away from the
    // square and the icon.
    const size_t mid = (px.size() / 8) * 4;
    EXPECT_EQ(px[mid], 0);
    const glm::ivec2 size = renderer->frameSize();
    // Row 4, four pixels in from the right edge. In a frame 1280 wide that is column 1276, inside
    // the icon's 1248 to 1280.
    const uint8_t* corner = &px[(static_cast<size_t>(4) * size.x + size.x - 4) * 4];
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 255);
    std::filesystem::remove(png);
}

}  // namespace
}  // namespace sf
