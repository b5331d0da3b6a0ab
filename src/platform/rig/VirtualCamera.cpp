/*
 * Turns a virtual camera's targets and offsets into the pose it wants, and keeps the rig's list in
 * step with the component being enabled or disabled. The pose is computed afresh on each call and
 * nothing is stored.
 */
#include "platform/rig/VirtualCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/CameraRig.h"

namespace sf {

CameraPose VirtualCamera::DesiredPose() const {
    CameraPose pose;
    pose.fieldOfView = fieldOfView;
    const Node* self = node();
    const Node* followNode = follow.get();
    pose.position = followNode ? followNode->position() + followOffset : self->position();
    // Position is settled first because the look-at cases aim from it. A fixed aim uses the
    // offsets alone: the defaults give (0, 1, 4) - (0, 6.5, -8) = (0, -5.5, 12), wherever the
    // target is. Without a follow target, fixedAim has no effect.
    if (fixedAim && followNode)
        pose.rotation = LookRotation(lookAtOffset - followOffset);
    else if (const Node* lookNode = lookAt.get())
        pose.rotation = LookRotation(lookNode->position() + lookAtOffset - pose.position);
    else if (followNode)
        pose.rotation = LookRotation(followNode->position() + lookAtOffset - pose.position);
    else
        pose.rotation = self->rotation();
    return pose;
}

CameraNoise* VirtualCamera::GetNoise() const {
    return node()->GetComponent<CameraNoise>();
}

CameraNoise* VirtualCamera::AddNoise() {
    if (CameraNoise* noise = GetNoise())
        return noise;
    return node()->AddComponent<CameraNoise>();
}

void VirtualCamera::OnEnable() {
    CameraRig::Of(engine()).Add(*this);
}

void VirtualCamera::OnDisable() {
    // Looks the system up rather than calling Of(), which would add a rig just to leave it.
    if (CameraRig* rig = engine().GetSystem<CameraRig>())
        rig->Remove(*this);
}

}  // namespace sf
