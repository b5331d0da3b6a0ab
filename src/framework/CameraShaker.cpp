/*
 * Shakes a camera with a routine that ramps the two gains of its noise channel up and back down.
 * Awake takes the preset list and Start looks for a camera when none is set. The Shake overloads
 * end in the one taking three numbers, which resets and then starts ShakeRoutine; that awaits Ramp
 * twice and resets again. The gains on the channel carry the state from one ramp to the next.
 */
#include "framework/CameraShaker.h"

#include <algorithm>

#include "framework/CameraShakePresets.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"

namespace Brindle {

namespace {

/// The node of the main camera: the first camera tagged "MainCamera", else the enabled camera
/// that draws (the highest depth).
sf::Node* MainCameraNode(sf::Engine& engine) {
    sf::Node* tagged = nullptr;
    sf::Node* deepest = nullptr;
    float depth = 0.0f;
    const auto visit = [&](sf::Node& root, const auto& self) -> void {
        // An inactive node ends the walk for its whole subtree.
        if (!root.activeInHierarchy())
            return;
        if (const sf::Camera* camera = root.GetComponent<sf::Camera>();
            camera && camera->enabled()) {
            if (!tagged && root.CompareTag("MainCamera"))
                tagged = &root;
            // Strictly greater, so among cameras of equal depth the first one visited stays.
            if (!deepest || camera->depth > depth) {
                deepest = &root;
                depth = camera->depth;
            }
        }
        for (const auto& child : root.children())
            self(*child, self);
    };
    for (const auto& scene : engine.scenes())
        for (const auto& root : scene->roots())
            visit(*root, visit);
    for (const auto& root : engine.persistentScene().roots())
        visit(*root, visit);
    return tagged ? tagged : deepest;
}

}  // namespace

void CameraShaker::Awake() {
    shakePresets = CameraShakePresets::Of(engine());
}

void CameraShaker::Start() {
    if (virtualCamera)
        return;
    if (sf::Node* main = MainCameraNode(engine()))
        virtualCamera = main->GetComponentInChildren<sf::VirtualCamera>(true);
}

sf::CameraNoise* CameraShaker::GetNoise() {
    // Looked up again while the reference is empty, so a camera that is set later still gets its
    // channel.
    if (!m_virtualCameraNoise)
        if (sf::VirtualCamera* camera = virtualCamera.get())
            m_virtualCameraNoise = camera->AddNoise();
    return m_virtualCameraNoise.get();
}

void CameraShaker::Reset() {
    if (sf::CameraNoise* noise = GetNoise()) {
        noise->amplitudeGain = 0.0f;
        noise->frequencyGain = 0.0f;
    }
    // The handle is kept after a shake ends, so this also runs when nothing is shaking. It stops
    // all routines of the component, not just the shake.
    if (run.shakeRoutine)
        StopAllRoutines();
}

void CameraShaker::Shake(float duration, float amplitude, float frequency) {
    // Stops the old shake before it could write to the same channel, and lets the new one rise
    // from 0.
    Reset();
    run.shakeRoutine = StartRoutine(ShakeRoutine(duration, amplitude, frequency));
}

void CameraShaker::Shake(CameraShakePreset::Type type) {
    Shake(Get(type));
}

void CameraShaker::Shake(const CameraShakePreset* preset) {
    if (preset)
        Shake(preset->duration, preset->amplitude, preset->frequency);
}

const CameraShakePreset* CameraShaker::Get(CameraShakePreset::Type type) const {
    for (const auto& preset : shakePresets)
        if (preset && preset->type == type)
            return preset.get();
    return nullptr;
}

sf::Routine CameraShaker::ShakeRoutine(float duration, float amplitude, float frequency) {
    // With a duration of 0.5 and an amplitude of 1, the gain rises for 0.25 s, passes 0.5 after
    // 0.125 s, and then falls for 0.25 s.
    const float half = duration * 0.5f;
    // Nested, so stopping the shake stops the ramp with it.
    co_await Ramp(true, half, amplitude, frequency);
    co_await Ramp(false, half, 0.0f, 0.0f);
    Reset();
}

sf::Routine CameraShaker::Ramp(bool rising, float duration, float amplitude, float frequency) {
    sf::CameraNoise* first = GetNoise();
    if (!first)
        co_return;
    // Read again through the reference after each frame, so the ramp ends if the channel is
    // destroyed meanwhile.
    const sf::Ref<sf::CameraNoise> channel = first;
    const float fromAmplitude = first->amplitudeGain;
    const float fromFrequency = first->frequencyGain;
    const double start = engine().time();
    while (sf::CameraNoise* noise = channel.get()) {
        // Both gains must still be short of their targets, so the ramp ends as soon as one
        // arrives. A shake whose amplitude or frequency is 0 therefore ends at once, since its
        // gains start at 0.
        const bool going =
            rising ? noise->amplitudeGain < amplitude && noise->frequencyGain < frequency
                   : noise->amplitudeGain > amplitude && noise->frequencyGain > frequency;
        if (!going)
            break;
        // A ramp of no length is at its end at once.
        const float t =
            duration > 0.0f
                ? std::clamp(static_cast<float>((engine().time() - start) / duration), 0.0f, 1.0f)
                : 1.0f;
        // Written so that t = 1 gives the target exactly, which ends the ramp.
        noise->amplitudeGain = fromAmplitude * (1.0f - t) + amplitude * t;
        noise->frequencyGain = fromFrequency * (1.0f - t) + frequency * t;
        co_await sf::NextFrame{};
    }
}

void RegisterCameraShakerTypes(sf::TypeRegistry& registry) {
    using P = CameraShakePreset;
    registry.Enum<P::Type>("CameraShakePresetType").Value("Default", P::Type::Default);
    // "type" names the asset type in a data file, so the preset's own type goes by
    // "presetType".
    registry.Asset<P>("CameraShakePreset")
        .Field("presetType", &P::type)
        .Field("duration", &P::duration)
        .Field("amplitude", &P::amplitude)
        .Field("frequency", &P::frequency);
    // The presets are not a content field because Awake fills them in.
    registry.Component<CameraShaker>("CameraShaker")
        .Field("virtualCamera", &CameraShaker::virtualCamera);
}

}  // namespace Brindle
