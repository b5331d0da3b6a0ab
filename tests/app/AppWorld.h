#pragma once
#include <optional>
#include <stdexcept>
#include <string>

#include "RunUntil.h"
#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "platform/core/Engine.h"
#include "platform/resources/DataFolder.h"
#include "platform/services/Services.h"

namespace apptest {

inline sf::ServiceSettings ShippedSettings() {
    sf::ServiceSettings s;
    std::string error;
    if (!sf::ServiceSettings::Load(sf::DataFolder(STILLFIRE_DATA_DIR), s, error))
        throw std::runtime_error(error);
    return s;
}

/// A headless world with the platform services installed as given (in memory, or on a
/// profile folder) and the application object on them, as a run of the game makes it.
struct AppWorld {
    explicit AppWorld(const sf::ServiceSettings& settings = ShippedSettings(),
                      const std::optional<std::filesystem::path>& profile = std::nullopt)
        : engine([] {
              sf::EngineSettings s;
              s.deterministic = true;
              return s;
          }()) {
        RegisterGameTypesOnce();
        AddGameSystems(engine);
        std::string error;
        services = sf::Services::Install(engine, settings, profile, error);
        if (!services)
            throw std::runtime_error(error);
        engine.SetActiveScene(engine.CreateScene("Main"));
        gameManager = engine.CreateNode("GameManager")->AddComponent<GameManager>();
    }

    template <class F>
    bool RunUntil(F&& done, float limit) {
        return sftest::RunUntil(engine, std::forward<F>(done), limit);
    }

    sf::Engine engine;
    sf::Services* services = nullptr;
    GameManager* gameManager = nullptr;
};

}  // namespace apptest
