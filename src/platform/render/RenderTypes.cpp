/*
 * Fills a type registry with the rendering enums, records, settings asset and components, pairing
 * a text name with each listed value, member pointer or method. Everything happens in one function
 * that keeps no state of its own and only writes to the registry passed in. Enums and records come
 * first, then the components whose fields hold them, so a field's type is registered above its
 * user. A member without an entry here is not registered by this code, so a new setting needs a
 * line here as well as in its class.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Environment.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RendererSettings.h"
#include "platform/render/TrailRenderer.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Enum<CameraClear>("CameraClear")
        .Value("Sky", CameraClear::Sky)
        .Value("SolidColor", CameraClear::SolidColor);
    // Each name is tied to its enumerator explicitly, so reordering the enum leaves the names
    // correct, but a new shape needs its own entry.
    registry.Enum<Primitive>("Primitive")
        .Value("Box", Primitive::Box)
        .Value("Sphere", Primitive::Sphere)
        .Value("Capsule", Primitive::Capsule)
        .Value("Cylinder", Primitive::Cylinder)
        .Value("Cone", Primitive::Cone)
        .Value("Plane", Primitive::Plane)
        .Value("Wedge", Primitive::Wedge)
        .Value("Arch", Primitive::Arch);

    registry.Struct<GradientKey>("GradientKey")
        .Field("time", &GradientKey::time)
        .Field("color", &GradientKey::color);
    registry.Struct<ColorGradient>("ColorGradient").Field("keys", &ColorGradient::keys);
    registry.Struct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    using P = PostProcessSettings;
    // A volume's look nests this whole record in its `settings` field.
    registry.Struct<P>("PostProcessSettings")
        .Field("exposure", &P::exposure)
        .Field("contrast", &P::contrast)
        .Field("saturation", &P::saturation)
        .Field("tint", &P::tint)
        .Field("hueShift", &P::hueShift)
        .Field("vignette", &P::vignette)
        .Field("vignetteSmoothness", &P::vignetteSmoothness)
        .Field("vignetteColor", &P::vignetteColor)
        .Field("chromaticAberration", &P::chromaticAberration)
        .Field("lensDistortion", &P::lensDistortion);
    using R = RendererSettings;
    // The renderer limits these when it uses them: a `renderScale` of 0.1 acts as 0.25, so a
    // 1920x1080 window gets a 480x270 view. A `lodScale` of 0 keeps full detail in the view.
    registry.Asset<R>("RendererSettings")
        .Field("shadowMapSize", &R::shadowMapSize)
        .Field("msaaSamples", &R::msaaSamples)
        .Field("batching", &R::batching)
        .Field("lodScale", &R::lodScale)
        .Field("renderScale", &R::renderScale);
    using E = EnvironmentSettings;
    registry.Struct<E>("EnvironmentSettings")
        .Field("skyTop", &E::skyTop)
        .Field("skyHorizon", &E::skyHorizon)
        .Field("skyBottom", &E::skyBottom)
        .Field("fog", &E::fog)
        .Field("fogColor", &E::fogColor)
        .Field("fogStart", &E::fogStart)
        .Field("fogEnd", &E::fogEnd);

    // The enabled camera with the highest `depth` draws the view; on a tie the first one gathered
    // stays.
    registry.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth);
    using L = DirectionalLight;
    registry.Component<L>("DirectionalLight")
        .Field("color", &L::color)
        .Field("intensity", &L::intensity)
        .Field("ambient", &L::ambient)
        .Field("castShadows", &L::castShadows)
        .Field("shadowStrength", &L::shadowStrength)
        .Field("shadowDistance", &L::shadowDistance);
    registry.Component<Environment>("Environment").Field("settings", &Environment::settings);
    using M = MeshRenderer;
    // With batching on, opaque visible `isStatic` meshes are merged, and the merge is redone when
    // the set of renderers changes, not when a field such as `color` does.
    registry.Component<M>("MeshRenderer")
        .Field("primitive", &M::primitive)
        .Field("color", &M::color)
        .Field("size", &M::size)
        .Field("offset", &M::offset)
        .Field("emissive", &M::emissive)
        .Field("visible", &M::visible)
        .Field("castShadows", &M::castShadows)
        .Field("receiveShadows", &M::receiveShadows)
        .Field("isStatic", &M::isStatic);
    using S = ParticleSystem;
    // The fields are inherited, so `&S::duration` has the type `float ParticleSettings::*`;
    // `Field` must accept a pointer to a base class's member. The run-time state stays out, and
    // both methods listed take no arguments.
    registry.Component<S>("ParticleSystem")
        .Field("duration", &S::duration)
        .Field("looping", &S::looping)
        .Field("playOnEnable", &S::playOnEnable)
        .Field("lifetime", &S::lifetime)
        .Field("speed", &S::speed)
        .Field("size", &S::size)
        .Field("spin", &S::spin)
        .Field("gravity", &S::gravity)
        .Field("drag", &S::drag)
        .Field("maxParticles", &S::maxParticles)
        .Field("rate", &S::rate)
        .Field("bursts", &S::bursts)
        .Field("radius", &S::radius)
        .Field("direction", &S::direction)
        .Field("coneAngle", &S::coneAngle)
        .Field("colorOverLife", &S::colorOverLife)
        .Field("sizeOverLife", &S::sizeOverLife)
        .Field("additive", &S::additive)
        .Field("deactivateWhenFinished", &S::deactivateWhenFinished)
        .Field("seed", &S::seed)
        .Method("Play", &S::Play)
        .Method("Clear", &S::Clear);
    using T = TrailRenderer;
    registry.Component<T>("TrailRenderer")
        .Field("time", &T::time)
        .Field("startWidth", &T::startWidth)
        .Field("endWidth", &T::endWidth)
        .Field("startColor", &T::startColor)
        .Field("endColor", &T::endColor)
        .Field("minVertexDistance", &T::minVertexDistance)
        .Field("emitting", &T::emitting)
        .Field("additive", &T::additive)
        .Method("Clear", &T::Clear);
    using V = PostProcessVolume;
    // With `weight` 0.5, an `exposure` of 2 over a base of 0 blends to 1.
    registry.Component<V>("PostProcessVolume")
        .Field("settings", &V::settings)
        .Field("weight", &V::weight)
        .Field("priority", &V::priority);
}

}  // namespace sf
