#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Color.h"
#include "platform/render/RenderComponent.h"

namespace sf {

/// What a camera draws behind the scene.
enum class CameraClear {
    Sky,         ///< the environment's sky gradient
    SolidColor,  ///< the camera's background colour
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
};

/// A perspective view from its node, looking along the node's forward (+z) with its up (+y).
/// Of the enabled cameras in the loaded scenes, the one with the highest depth draws.
///
/// Screen points are in pixels with the origin at the top left and y pointing down, the same
/// space the 2D canvas uses.
class Camera final : public RenderComponent {
public:
    SF_COMPONENT(Camera)
    RenderKind renderKind() const override { return RenderKind::Camera; }

    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Near and far clip distances, metres.
    float nearClip = 0.1f;
    float farClip = 500.0f;
    CameraClear clearMode = CameraClear::Sky;
    /// Background colour when clearMode is SolidColor.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Draw priority: the highest depth wins.
    float depth = 0.0f;

    void SetBackgroundColor(const Color& c) { backgroundColor = c; }

    /// World to view space (GL convention: the camera looks down -z of view space).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

    /// Screen position in pixels; z is the distance in front of the camera along its forward
    /// (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
    /// The ray from the camera through a screen point (starting on the near plane).
    Ray ScreenPointToRay(const glm::vec2& point, const glm::vec2& screenSize) const;
};

/// The view matrix of a pose whose forward is +z, right +x and up +y (the engine's frame),
/// mapped to GL view space: right to +x, up to +y, forward to -z.
glm::mat4 ViewMatrixFromPose(const glm::vec3& position, const glm::vec3& right, const glm::vec3& up,
                             const glm::vec3& forward);

}  // namespace sf
