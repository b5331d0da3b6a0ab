#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "AppWorld.h"
#include "RunUntil.h"
#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "framework/SceneController.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/services/Services.h"
#include "platform/ui/RectTransform.h"
#include "presentation/SceneTransitionEffector.h"
#include "presentation/SceneTransitionManager.h"
#include "ui/UILobby.h"
#include "ui/UIManager.h"
#include "ui/UITitle.h"

namespace apptest {

/// The game as a run starts it, headless with a fixed frame time on a 540 x 960 screen: the
/// platform services (in memory or on a profile folder), a clock that stands still, and the
/// main scene with its application object.
struct RoadWorld {
    explicit RoadWorld(const std::optional<std::filesystem::path>& profile = std::nullopt,
                       const sf::ServiceSettings& settings = ShippedSettings(), uint64_t seed = 1)
        : engine([seed] {
              sf::EngineSettings s;
              s.deterministic = true;
              s.seed = seed;
              return s;
          }()) {
        RegisterGameTypesOnce();
        auto manual = std::make_unique<sf::ManualClock>();
        clock = manual.get();
        engine.SetClock(std::move(manual));
        AddGameSystems(engine);
        input().SetScreenSize(540, 960);
        std::string error;
        services = sf::Services::Install(engine, settings, profile, error);
        if (!services)
            throw std::runtime_error(error);
        manager = LoadMainScene(engine, error);
        if (!manager)
            throw std::runtime_error(error);
    }

    sf::Input& input() { return *engine.GetSystem<sf::Input>(); }
    UIManager& ui() const { return *manager->uiManager; }
    /// The screen of a state in the UI manager's groups.
    Brindle::UI::UIBase* Screen(GameManager::GameState state) const {
        for (const UIManager::UIGroup& group : ui().uiGroups)
            if (group.gameState == state)
                return group.uiBase.get();
        return nullptr;
    }
    UITitle& title() const {
        return *dynamic_cast<UITitle*>(Screen(GameManager::GameState::Title));
    }
    UILobby& lobby() const {
        return *dynamic_cast<UILobby*>(Screen(GameManager::GameState::Lobby));
    }
    SceneTransitionEffector& cover() const {
        return *SceneTransitionManager::Instance()->sceneTransitionEffector;
    }
    bool Covered() const { return cover().baseObject->activeInHierarchy(); }

    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }
    /// A finger pressed and lifted on the middle of a widget; dispatched in the next frame.
    void Tap(const sf::Node& node) {
        const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
        Tap(glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    }
    void Tap(glm::vec2 at) {
        input().Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
        input().Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
        engine.Frame();
    }
    /// The back key (Escape) pressed and let go; it acts in the next frame.
    void Back() {
        input().Inject(sf::KeyEvent{sf::Key::Escape, true});
        engine.Frame();
        input().Inject(sf::KeyEvent{sf::Key::Escape, false});
        engine.Frame();
    }
    /// The match of the current stage once its course scene is there.
    Ingame* Match() {
        const GameDifficultyData* stage = manager->GetCurrentDifficultyData();
        sf::Scene* course = stage ? engine.GetSceneByName(stage->sceneName) : nullptr;
        return course ? FindMatch(*course) : nullptr;
    }
    /// Starts a match of `stage` down the road and plays until its loop runs (the cover open).
    Ingame* EnterMatch(int stage) {
        std::string error;
        if (!StartStage(*manager, stage, error))
            throw std::runtime_error(error);
        if (!RunUntil([&] { return Match() && !Covered(); }, 20.0f))
            return nullptr;
        return Match();
    }
    /// Leaves the match and plays until the lobby is uncovered again.
    bool ReturnToLobby() {
        manager->DestroyGame();
        return RunUntil(
            [&] { return manager->GetGameState() == GameManager::GameState::Lobby && !Covered(); },
            20.0f);
    }

    sf::Engine engine;
    sf::ManualClock* clock = nullptr;
    sf::Services* services = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace apptest
