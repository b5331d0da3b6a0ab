#pragma once
#include <memory>
#include <optional>
#include <string>

#include "RunUntil.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/MemoryStore.h"
#include "platform/services/Services.h"

namespace servicetest {

/// Settings like the shipped ones, made in code, with short times.
inline sf::ServiceSettings Settings() {
    sf::ServiceSettings s;
    s.gameID = "1234567";
    s.leaderboard_stagetable = "board";
    s.achievement_welcome = "welcome";
    s.advertising.readyDelay = 1.0f;
    s.advertising.closeAfter = 2.0f;
    s.advertising.placements = {{"Rewarded_Android", 6.0f}, {"Interstitial_Android", 3.0f}};
    s.gameServices.responseDelay = 0.2f;
    s.gameServices.titles = {{"board", "Stages cleared"}};
    return s;
}

inline sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

/// A headless world with input and the services, in memory or on a profile folder.
struct ServiceWorld {
    explicit ServiceWorld(sf::ServiceSettings settings = Settings(),
                          std::optional<std::filesystem::path> profile = std::nullopt)
        : engine(Deterministic()) {
        input = &engine.AddSystem<sf::Input>();
        input->SetScreenSize(540, 960);
        std::string error;
        services = sf::Services::Install(engine, settings, profile, error);
        if (!services)
            throw std::runtime_error(error);
    }

    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }
    /// A press and release at a screen point, applied by the next frame's input poll.
    void Tap(glm::vec2 at) {
        input->Inject(sf::PointerEvent{sf::PointerPhase::Down, 1, at});
        input->Inject(sf::PointerEvent{sf::PointerPhase::Up, 1, at});
    }

    sf::Engine engine;
    sf::Input* input = nullptr;
    sf::Services* services = nullptr;
};

}  // namespace servicetest
