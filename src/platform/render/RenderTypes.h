#pragma once

namespace sf {

class TypeRegistry;

/// Registers the render components and their records for content files: Camera,
/// DirectionalLight, Environment, MeshRenderer, ParticleSystem, TrailRenderer and
/// PostProcessVolume, with field names as in the classes.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sf
