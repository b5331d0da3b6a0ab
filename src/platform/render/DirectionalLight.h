#pragma once
#include <glm/vec3.hpp>

#include "platform/render/RenderComponent.h"

namespace sf {

/// Sunlight shining along its node's forward. The renderer uses the first enabled one it finds;
/// it also casts the shadow map.
class DirectionalLight final : public RenderComponent {
public:
    SF_COMPONENT(DirectionalLight)
    RenderKind renderKind() const override { return RenderKind::Light; }

    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    /// Light every surface gets regardless of its facing.
    glm::vec3 ambient{0.42f, 0.45f, 0.52f};
    bool castShadows = true;
    /// How dark a shadow is: 0 none, 1 only ambient light.
    float shadowStrength = 0.65f;
    /// Half the side of the square area around the view that receives shadows, metres.
    float shadowDistance = 30.0f;
};

}  // namespace sf
