#pragma once
#include "platform/core/Component.h"

namespace sf {

/// What a render component is, so the renderer sorts a scene in one pass over its components.
enum class RenderKind { Camera, Light, Mesh, Particles, Trail, PostProcessVolume, Environment };

/// Base of the components the renderer reads.
class RenderComponent : public Component {
public:
    virtual RenderKind renderKind() const = 0;
};

}  // namespace sf
