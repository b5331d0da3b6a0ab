#pragma once
#include <span>

#include "framework/CameraShakePreset.h"
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/resources/ContentReader.h"

namespace sf {
class CameraNoise;
class TypeRegistry;
class VirtualCamera;
}  // namespace sf

namespace Brindle {

/// Shakes a virtual camera by ramping the gains of its noise channel up to a target and back
/// down to 0: half the duration rising, half falling, linear in game time. A new shake, a Reset
/// (every camera mode change makes one) or the end of a shake leaves both gains at 0.
class CameraShaker : public sf::Component {
public:
    SF_COMPONENT(CameraShaker)

    /// The camera shaken; when unset it is taken before the first frame as the first virtual
    /// camera under the main camera's node.
    sf::Ref<sf::VirtualCamera> virtualCamera;
    /// Every preset under "Camera/ShakePresets/", taken on creation from the engine's shared
    /// list (CameraShakePresets), which is read once.
    std::span<const sf::AssetRef<CameraShakePreset>> shakePresets;

    void Awake() override;
    void Start() override;

    void Shake(float duration, float amplitude, float frequency);
    /// Shakes with the first loaded preset of that type; nothing without one.
    void Shake(CameraShakePreset::Type type);
    /// Shakes with the preset's values; nothing for none.
    void Shake(const CameraShakePreset* preset);
    /// The first loaded preset of that type, or null.
    const CameraShakePreset* Get(CameraShakePreset::Type type) const;
    /// Both gains to 0 and any shake stopped.
    void Reset();

    /// The noise channel shaken (looked up on first use, added to the camera without one), or
    /// null without a camera.
    sf::CameraNoise* GetNoise();
    bool IsShaking() const { return IsRoutineRunning(run.shakeRoutine); }

private:
    sf::Routine ShakeRoutine(float duration, float amplitude, float frequency);
    /// Runs both gains linearly from where they are to the targets over `duration`, while
    /// they are below (rising) or above (falling) their targets.
    sf::Routine Ramp(bool rising, float duration, float amplitude, float frequency);

    sf::Ref<sf::CameraNoise> m_virtualCameraNoise;
    struct Run {
        /// The shake last started (kept after it ended).
        sf::RoutineHandle shakeRoutine;
    };
    sf::FreshOnCopy<Run> run;
};

/// Registers "CameraShakePreset" (asset), its "CameraShakePresetType" and the "CameraShaker"
/// component for content files.
void RegisterCameraShakerTypes(sf::TypeRegistry& registry);

}  // namespace Brindle
