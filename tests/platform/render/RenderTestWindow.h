#pragma once
#include <gtest/gtest.h>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace sf::test {

/// A hidden window with a GL context, an engine and its renderer; the test is skipped where
/// there is no display.
class RenderTestWindow : public ::testing::Test {
protected:
    void SetUp() override { Open({}); }
    void TearDown() override {
        sftest::KeepLibrariesMapped();
        engine.reset();  // the renderer releases its GPU resources while the context lives
        window.reset();
    }

    /// Skips the test where there is no window; callers outside SetUp check IsSkipped().
    void Open(const RendererSettings& settings, bool gles = false) {
        if (const std::string why = sftest::RealWindowUnavailable(); !why.empty())
            GTEST_SKIP() << why;
        engine.reset();
        window.reset();
        WindowSettings ws;
        ws.hidden = true;
        ws.vsync = false;
        ws.gles = gles;
        window = Window::Create(ws);
        if (!window)
            GTEST_SKIP() << "no GL window";
        EngineSettings s;
        s.deterministic = true;
        s.headless = false;
        engine = std::make_unique<Engine>(s);
        renderer = &engine->AddSystem<Renderer>(*engine, *window, settings);
        ASSERT_TRUE(renderer->ok());
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

}  // namespace sf::test
