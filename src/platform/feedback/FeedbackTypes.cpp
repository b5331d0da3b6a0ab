/*
 * Describes the shake components and their curve to a type registry. RegisterFeedbackTypes
 * registers the render and rig types, then the curve enum, then one component per block. Each
 * block passes its builder through the Shake helper, which adds the shared members and returns the
 * same builder, so the kind's own fields chain on.
 */
#include "platform/feedback/FeedbackTypes.h"

#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderTypes.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/rig/RigTypes.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

namespace {

/// What every shake has (the bases are abstract, so each kind carries them itself).
template <class T>
TypeBuilder<T>& Shake(TypeBuilder<T>& type) {
    type.Field("duration", &ShakeFeedback::duration)
        .Field("curve", &ShakeFeedback::curve)
        .Method("Play", &ShakeFeedback::Play)
        .Method("Stop", &ShakeFeedback::Stop);
    // Decided per type at compile time: FieldOfViewShaker has no volume, so its block adds
    // virtualCamera instead.
    if constexpr (std::is_base_of_v<VolumeShaker, T>)
        type.Field("volume", &VolumeShaker::volume);
    return type;
}

}  // namespace

void RegisterFeedbackTypes(TypeRegistry& registry) {
    // These come ahead of the shakers, whose fields refer to a virtual camera or a post-processing
    // volume.
    RegisterRenderTypes(registry);
    RegisterRigTypes(registry);
    registry.Enum<ShakeCurve>("ShakeCurve")
        .Value("Bell", ShakeCurve::Bell)
        .Value("Decay", ShakeCurve::Decay)
        .Value("Wobble", ShakeCurve::Wobble);
    {
        using F = FieldOfViewShaker;
        auto type = registry.Component<F>("FieldOfViewShaker");
        Shake(type).Field("virtualCamera", &F::virtualCamera).Field("amount", &F::amount);
    }
    {
        using C = ColorAdjustmentShaker;
        auto type = registry.Component<C>("ColorAdjustmentShaker");
        Shake(type)
            .Field("exposure", &C::exposure)
            .Field("contrast", &C::contrast)
            .Field("saturation", &C::saturation)
            .Field("hueShift", &C::hueShift)
            .Field("tint", &C::tint);
    }
    {
        using A = ChromaticAberrationShaker;
        auto type = registry.Component<A>("ChromaticAberrationShaker");
        // `intensity` is inherited, so this pointer has the type of a ValueShaker member, not of
        // A.
        Shake(type).Field("intensity", &A::intensity);
    }
    {
        using L = LensDistortionShaker;
        auto type = registry.Component<L>("LensDistortionShaker");
        Shake(type).Field("intensity", &L::intensity);
    }
}

}  // namespace sf
