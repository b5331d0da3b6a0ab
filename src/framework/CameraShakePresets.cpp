/*
 * Reads the presets before adding the engine system that holds them; the system's presence then
 * marks the folder as read, even when the list came out empty.
 */
#include "framework/CameraShakePresets.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"

namespace Brindle {

const CameraShakePresets::List& CameraShakePresets::Of(sf::Engine& engine) {
    if (const CameraShakePresets* loaded = engine.GetSystem<CameraShakePresets>())
        return loaded->presets_;
    List presets = sf::Resources::Of(engine).LoadAll<CameraShakePreset>(kFolder);
    CameraShakePresets& added = engine.AddSystem<CameraShakePresets>();
    added.presets_ = std::move(presets);
    return added.presets_;
}

}  // namespace Brindle
