#pragma once
#include <vector>

#include "framework/CameraShakePreset.h"
#include "platform/core/EngineSystem.h"
#include "platform/resources/ContentReader.h"

namespace sf {
class Engine;
}

namespace Brindle {

/// Every camera shake preset of an engine, read once from "Camera/ShakePresets/" and shared by
/// all its shakers. A shaker whose camera first wakes in play (the match camera's, as the race
/// begins) only looks them up: reading the folder again would take heap memory mid-match.
class CameraShakePresets final : public sf::EngineSystem {
public:
    static constexpr const char* kFolder = "Camera/ShakePresets/";
    using List = std::vector<sf::AssetRef<CameraShakePreset>>;

    /// The engine's presets in file name order, read on the first call (broken files are
    /// reported to its Resources and skipped). The list stays as it is for the engine's life.
    static const List& Of(sf::Engine& engine);

private:
    List presets_;
};

}  // namespace Brindle
