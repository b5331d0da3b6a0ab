#pragma once
#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/Primitive.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// Draws a lit, flat-shaded primitive at its node. The shape is scaled to `size` and moved by
/// `offset` in the node's local space, before the node's own transform.
class MeshRenderer final : public RenderComponent {
public:
    SF_COMPONENT(MeshRenderer)
    RenderKind renderKind() const override { return RenderKind::Mesh; }

    MeshRenderer() = default;
    MeshRenderer(Primitive p, const Color& c, const glm::vec3& s = glm::vec3(1.0f))
        : primitive(p), color(c), size(s) {}

    Primitive primitive = Primitive::Box;
    /// Surface colour; an alpha below 1 draws it see-through, after the opaque meshes.
    Color color{1.0f};
    /// Bounding size in local units.
    glm::vec3 size{1.0f};
    /// Centre of the shape in local units.
    glm::vec3 offset{0.0f};
    /// Light the surface gives off by itself (added after lighting, not fogged away entirely).
    glm::vec3 emissive{0.0f};
    bool visible = true;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Never moves, changes or hides while its scene is loaded (ground, walls, marks): the
    /// renderer merges such meshes of a scene into one and draws them with one call. Turning
    /// the node off or on, or destroying it, is seen; moving it or changing the fields is not.
    bool isStatic = false;

    void SetColor(const Color& c) { color = c; }
    const Color& GetColor() const { return color; }
};

}  // namespace sf
