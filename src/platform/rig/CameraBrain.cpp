/*
 * Advances the blended pose towards the live virtual camera and then places the node from it.
 * Noise goes on local copies only, so `blended` carries none of it into the next frame's damping
 * or into restHeading.
 */
#include "platform/rig/CameraBrain.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/CameraRig.h"
#include "platform/rig/VirtualCamera.h"

namespace sf {

float CameraBrain::restHeading() const {
    const glm::vec3 f = blended.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

void CameraBrain::LateUpdate() {
    Drive(engine().deltaTime());
}

void CameraBrain::Drive(float deltaTime) {
    VirtualCamera* next = CameraRig::Of(engine()).LiveCamera();
    // With no live camera the node keeps its last pose, and a pending cut stays pending until a
    // camera is driven.
    if (!next)
        return;
    if (next != live.get()) {
        if (next->cutIn)
            cut = true;
        live = next;
    }
    const CameraPose target = next->DesiredPose();
    blended =
        cut ? target
            : DampPose(blended, target, next->positionDamping, next->rotationDamping, deltaTime);
    cut = false;

    glm::vec3 position = blended.position;
    glm::quat rotation = blended.rotation;
    if (const CameraNoise* noise = engine().presentation() ? next->GetNoise() : nullptr) {
        // The shift uses the rotation before the noise turn; swapping these two steps would swing
        // the offset by that turn.
        position += rotation * noise->PositionOffset();
        rotation = glm::normalize(rotation * noise->RotationOffset());
    }
    node()->SetPositionAndRotation(position, rotation);
    if (Camera* camera = node()->GetComponent<Camera>())
        camera->fieldOfView = blended.fieldOfView + next->fieldOfViewOffset;
}

}  // namespace sf
