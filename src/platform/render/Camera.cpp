/*
 * Turns a camera's pose and lens settings into matrices, and uses them to map points between the
 * world and the screen. Both screen mappings build the same view-projection from the aspect of the
 * given pixel size, so one undoes the other for points in front of the camera. Nothing is cached
 * here; each call works from the current node and fields.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"

namespace sf {

glm::mat4 ViewMatrixFromPose(const glm::vec3& position, const glm::vec3& right, const glm::vec3& up,
                             const glm::vec3& forward) {
    // The rows are the view axes; forward goes to -z. With the engine's left-handed frame this
    // is a mirror, which the renderer accounts for in its front-face winding.
    glm::mat4 v(1.0f);
    const glm::vec3 back = -forward;
    for (int i = 0; i < 3; ++i) {
        v[i][0] = right[i];
        v[i][1] = up[i];
        v[i][2] = back[i];
    }
    // The translation is the position measured along each view axis, negated; this holds only for
    // perpendicular unit axes. At (0, 0, -10) looking along +z, back is (0, 0, -1), so this z is
    // -10 and the world origin lands ten units ahead.
    v[3][0] = -glm::dot(right, position);
    v[3][1] = -glm::dot(up, position);
    v[3][2] = -glm::dot(back, position);
    return v;
}

glm::mat4 Camera::ViewMatrix() const {
    const Node* n = node();
    if (!n)
        return glm::mat4(1.0f);
    return ViewMatrixFromPose(n->position(), n->right(), n->up(), n->forward());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // The limits keep the matrix finite: near stays above zero, far beyond near, and the angle
    // clear of 0 and 180 degrees.
    const float nearZ = std::max(nearClip, 1e-4f);
    const float farZ = std::max(farClip, nearZ * 1.001f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, nearZ, farZ);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const glm::vec4 clip = ViewProjection(aspect) * glm::vec4(world, 1.0f);
    const float distance = node() ? glm::dot(world - node()->position(), node()->forward()) : 0;
    // Behind the camera w is negative; dividing by |w| keeps the side of the screen sensible.
    const float w = std::abs(clip.w) > 1e-6f ? std::abs(clip.w) : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    // NDC y points up and pixels go down, hence the flip: on 800 x 600, NDC (0, 1) becomes (400,
    // 0).
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, distance};
}

Ray Camera::ScreenPointToRay(const glm::vec2& point, const glm::vec2& screenSize) const {
    const float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    const glm::mat4 inv = glm::inverse(ViewProjection(aspect));
    const glm::vec2 ndc(screenSize.x > 0 ? point.x / screenSize.x * 2.0f - 1.0f : 0.0f,
                        screenSize.y > 0 ? 1.0f - point.y / screenSize.y * 2.0f : 0.0f);
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous, so each needs its own division by w before the two can
    // be subtracted.
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = glm::vec3(nearP);
    r.direction = glm::normalize(glm::vec3(farP) - glm::vec3(nearP));
    return r;
}

}  // namespace sf
