#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "platform/ui/UITestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITypes.h"
#include "platform/ui/canvas/CanvasPainter.h"
#include "platform/ui/canvas/WidgetOverlay.h"

namespace {

using sf::ui::CanvasPainter;
using sf::ui::UIPaint;

TEST(CanvasPainter, CutShapesBecomeTrianglesThatKeepTheShapeAndOpacity) {
    sf::Canvas2D canvas;
    CanvasPainter painter{sf::DataFolder()};
    painter.SetCanvas(&canvas);
    UIPaint paint;
    paint.color = {1, 0, 0, 1};
    paint.cornerRadius = 10;
    const sf::ScreenRect rect{100, 100, 200, 100};
    const glm::vec2 fan[] = {{200, 150}, {200, 200}, {100, 200}, {100, 150}};
    canvas.PushOpacity(0.5f);
    painter.FillPolygon(rect, fan, paint);
    canvas.PopOpacity();
    ASSERT_EQ(canvas.vertices().size(), 6u);  // two triangles of the fan
    const sf::Canvas2D::Vertex& v = canvas.vertices()[1];
    EXPECT_EQ(v.position, glm::vec2(200, 200));
    EXPECT_EQ(v.uv, glm::vec2(0, 50));  // offset from the shape's centre
    EXPECT_EQ(v.shape, glm::vec4(100, 50, 10, 0));
    EXPECT_EQ(v.color >> 24, 128u);  // the canvas's opacity halves the alpha
    EXPECT_EQ(v.mode, float(sf::Canvas2D::kShape));

    // A picture path that could leave the data folder is refused: the shape is painted.
    sf::LogCapture log;
    paint.sprite = "../secret";
    painter.Fill(rect, paint);
    EXPECT_TRUE(log.Contains("picture path refused", sf::LogLevel::Warning));
    EXPECT_EQ(canvas.vertices().size(), 12u);
}

/// A hidden 540 x 960 window with the renderer drawing the widgets, or a skipped test where
/// there is no display.
class WidgetDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display";
        // The suite runs SDL on its dummy video driver; a window needs the real one.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::string(driver) == "dummy")
            setenv("SDL_VIDEODRIVER", "x11", 1);
        sf::WindowSettings ws;
        ws.hidden = true;
        ws.vsync = false;
        window = sf::Window::Create(ws);
        if (!window)
            GTEST_SKIP() << "no GL window";
        sf::ui::RegisterUITypes(registry);
        sf::EngineSettings settings;
        settings.deterministic = true;
        settings.headless = false;
        engine = std::make_unique<sf::Engine>(settings);
        engine->AddSystem<sf::Input>();
        resources = &engine->AddSystem<sf::Resources>(*engine, sf::DataFolder(), registry);
        renderer = &engine->AddSystem<sf::Renderer>(*engine, *window);
        ASSERT_TRUE(renderer->ok());
        sf::ui::DrawWidgets(*renderer, *engine);
    }
    void TearDown() override {
        sftest::KeepLibrariesMapped();
        engine.reset();  // the renderer releases its GPU resources while the context lives
        window.reset();
    }

    sf::TypeRegistry registry;
    std::unique_ptr<sf::Window> window;
    std::unique_ptr<sf::Engine> engine;
    sf::Resources* resources = nullptr;
    sf::Renderer* renderer = nullptr;
};

/// The picture is kept in the build folder (tests/ui_sample_screen.png) to be looked at.
TEST_F(WidgetDrawing, TheSampleScreenDrawsWhereItIsLaidOut) {
    sf::Node* stored = resources->LoadTemplateFromString(sftest::ReadUIFixture("SampleScreen.json"),
                                                         "SampleScreen.json");
    ASSERT_NE(stored, nullptr);
    engine->Clone(*stored);
    engine->Frame();

    const std::filesystem::path png = std::filesystem::absolute("ui_sample_screen.png");
    ASSERT_TRUE(renderer->SaveScreenshot(png.string()));
    std::cout << "[ picture  ] " << png.string() << "\n";
    const std::vector<uint8_t> px = renderer->ReadPixels();
    const int width = renderer->frameSize().x;
    ASSERT_EQ(width, 540);
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(size_t(y) * width + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    auto show = [&](int x, int y) {
        const glm::ivec3 c = at(x, y);
        return testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ") at " << x
                                  << ", " << y;
    };
    const glm::ivec3 background(26, 31, 51);
    auto near = [](glm::ivec3 a, glm::ivec3 b) {
        return std::abs(a.x - b.x) <= 12 && std::abs(a.y - b.y) <= 12 && std::abs(a.z - b.z) <= 12;
    };
    // The red light is a circle in the box (40, 180)-(190, 330): red inside, not in a corner.
    EXPECT_TRUE(near(at(115, 255), {230, 26, 26})) << show(115, 255);
    EXPECT_TRUE(near(at(45, 185), background)) << show(45, 185);
    // The cooldown, filled a quarter from the top clockwise: its top right quarter only.
    EXPECT_TRUE(near(at(465, 215), {51, 230, 77})) << show(465, 215);
    EXPECT_TRUE(near(at(385, 215), background)) << show(385, 215);
    EXPECT_TRUE(near(at(465, 295), background)) << show(465, 295);
    // The faded panel: white at half the opacity over the background.
    EXPECT_TRUE(near(at(270, 455), (background + glm::ivec3(255)) / 2)) << show(270, 455);
    // The play button, left of its label.
    EXPECT_TRUE(near(at(140, 790), {230, 77, 51})) << show(140, 790);
    // The slider's fill runs to 60 %: orange at a third, the track at nine tenths.
    EXPECT_TRUE(near(at(70 + 400 / 3, 665), {255, 153, 51})) << show(203, 665);
    EXPECT_TRUE(near(at(70 + 360, 665), {77, 77, 89})) << show(430, 665);
}

}  // namespace
