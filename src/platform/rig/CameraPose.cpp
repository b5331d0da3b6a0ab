/*
 * Eases one camera pose towards another and builds an orientation from a direction.
 */
#include "platform/rig/CameraPose.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace sf {

namespace {
/// Share of the remaining way covered in one frame.
float Approach(float timeConstant, float deltaTime) {
    if (timeConstant <= 0.0f)
        return 1.0f;
    // Steps compose: with a time constant of 0.5 s, one 0.5 s frame covers 1 - e^-1, about 0.63 of
    // the way, and two 0.25 s frames leave e^-0.5 * e^-0.5, the same remainder.
    return 1.0f - std::exp(-deltaTime / timeConstant);
}
}  // namespace

CameraPose DampPose(const CameraPose& current, const CameraPose& target, float positionDamping,
                    float rotationDamping, float deltaTime) {
    CameraPose out;
    const float p = Approach(positionDamping, deltaTime);
    const float r = Approach(rotationDamping, deltaTime);
    out.position = current.position + (target.position - current.position) * p;
    out.rotation = glm::normalize(glm::slerp(current.rotation, target.rotation, r));
    // The field of view shares the rotation's time constant.
    out.fieldOfView = current.fieldOfView + (target.fieldOfView - current.fieldOfView) * r;
    return out;
}

glm::quat LookRotation(const glm::vec3& forward) {
    const float length = glm::length(forward);
    if (length < 1e-5f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Within about 2.6 degrees of vertical the cross product with +y nearly vanishes, so +z serves
    // as the up hint instead.
    if (std::abs(glm::dot(f, up)) > 0.999f)
        up = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = glm::normalize(glm::cross(up, f));
    const glm::vec3 trueUp = glm::cross(f, right);
    // Columns: the node's +x, +y and +z in world axes.
    return glm::quat_cast(glm::mat3(right, trueUp, f));
}

}  // namespace sf
