#pragma once
#include <string>

#include "app/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "presentation/LobbyPlayer.h"
#include "ui/UIModelSelector.h"
#include "ui/UIPanelModelInfo.h"
#include "ui/UIPanelOKBox.h"

namespace shoptest {

/// The lobby as the main scene puts it together: the stand, and on the lobby's canvas a play
/// button with the model selector beside it, wired to it.
constexpr const char* kLobbyScene = R"({"nodes": [
    {"template": "Lobby/LobbyPlayer"},
    {"name": "Lobby", "components": [{"type": "Canvas"}], "children": [
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Play", "id": "play", "components": [
            {"type": "RectTransform", "anchor": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -120], "sizeDelta": [680, 210]},
            {"type": "Image", "color": [0.95, 0.42, 0.18, 1], "cornerRadius": 105},
            {"type": "Button"}, {"type": "UIButtonBase"}], "children": [
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]},
                {"type": "Text", "text": "PLAY", "fontSize": 112, "bold": true,
                 "alignment": "MiddleCenter", "outline": 6}]}]},
        {"template": "UI/ModelSelector", "overrides": [
            {"type": "UIModelSelector", "gameStartButtonObject": "play"}]}
    ]}
]})";

/// The parts of the shop a test looks at, found in a loaded lobby.
struct Shop {
    /// Loads the lobby into the engine's scenes; null parts when it did not load.
    explicit Shop(sf::Engine& engine) {
        sf::SceneManager::Of(engine).LoadSceneFromString(kLobbyScene, "Lobby",
                                                         sf::LoadSceneMode::Additive);
        selector = engine.FindComponent<UIModelSelector>();
        stand = engine.FindComponent<LobbyPlayer>();
        if (!selector)
            return;
        panel = selector->panelModelInfo.get();
        box = panel ? panel->panelOKBox.get() : nullptr;
        play = selector->gameStartButtonObject.get();
    }

    UIModelSelector* selector = nullptr;
    LobbyPlayer* stand = nullptr;
    UIPanelModelInfo* panel = nullptr;
    UIPanelOKBox* box = nullptr;
    sf::Node* play = nullptr;
};

/// The middle of a widget on screen.
inline glm::vec2 Centre(const sf::Node& node) {
    const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

/// A finger pressed and lifted on a widget; dispatched in the next frame, which is run.
inline void Tap(sf::Engine& engine, const sf::Node& node) {
    sf::Input& input = *engine.GetSystem<sf::Input>();
    const glm::vec2 at = Centre(node);
    input.Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
    input.Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
    engine.Frame();
}

}  // namespace shoptest
