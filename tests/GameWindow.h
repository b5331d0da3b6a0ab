#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KeepLibrariesMapped.h"
#include "RealWindow.h"
#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/canvas/WidgetOverlay.h"

namespace sftest {

/// A hidden window with the renderer drawing a deterministic engine into it: the game's systems,
/// the application object in a main scene, a sun from behind the lobby camera and the widgets
/// over the view. For pictures of the game, saved under $STILLFIRE_SHOT_DIR when it is set, to
/// look at by eye.
class GameWindow {
public:
    /// Empty when the window is open, else why there is none (the test then skips).
    std::string Open(int width, int height) {
        if (std::string why = RealWindowUnavailable(); !why.empty())
            return why;
        sf::WindowSettings ws;
        ws.width = width;
        ws.height = height;
        ws.hidden = true;
        ws.vsync = false;
        window = sf::Window::Create(ws);
        if (!window)
            return "no GL window";
        RegisterGameTypesOnce();
        sf::EngineSettings s;
        s.deterministic = true;
        s.headless = false;
        engine = std::make_unique<sf::Engine>(s);
        AddGameSystems(*engine);
        engine->GetSystem<sf::Input>()->SetScreenSize(width, height);
        engine->SetActiveScene(engine->CreateScene("Main"));
        manager = engine->CreateNode("GameManager")->AddComponent<GameManager>();
        renderer = &engine->AddSystem<sf::Renderer>(*engine, *window);
        if (!renderer->ok())
            return "no renderer";
        sf::ui::DrawWidgets(*renderer, *engine);
        sf::Node* sun = engine->CreateNode("Sun");
        sun->SetEulerAngles({40.0f, 25.0f, 0.0f});
        sun->AddComponent<sf::DirectionalLight>();
        return {};
    }
    ~GameWindow() {
        KeepLibrariesMapped();
        engine.reset();  // the renderer lets go of the GPU while the context lives
        window.reset();
    }

    /// Draws a frame and returns its pixels (RGBA rows), saving it as `name` when asked to.
    std::vector<uint8_t> Picture(const char* name) {
        engine->Frame();
        if (const char* dir = std::getenv("STILLFIRE_SHOT_DIR"))
            renderer->SaveScreenshot((std::filesystem::path(dir) / name).string());
        return renderer->ReadPixels();
    }

    std::unique_ptr<sf::Window> window;
    std::unique_ptr<sf::Engine> engine;
    sf::Renderer* renderer = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace sftest
