#include "presentation/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "presentation/VirtualCamera.h"

namespace {
VirtualCamera* RigOf(const CameraController::CameraGroup& group) {
    sf::Node* cam = group.virtualCamera.get();
    return cam ? cam->GetComponent<VirtualCamera>() : nullptr;
}
}  // namespace

void CameraController::SetMode(CameraMode mode) {
    for (CameraGroup& g : cameraGroup)
        if (sf::Node* cam = g.virtualCamera.get(); cam && cam->activeSelf())
            cam->SetActive(false);
    for (CameraGroup& g : cameraGroup) {
        if (g.mode != mode)
            continue;
        if (sf::Node* cam = g.virtualCamera.get())
            cam->SetActive(true);
        current = g;
        if (const VirtualCamera* rig = RigOf(g); rig && rig->cutIn)
            cut = true;
    }
}

CameraController::CameraGroup CameraController::Get(CameraMode mode) const {
    CameraGroup found;
    for (const CameraGroup& g : cameraGroup)
        if (g.mode == mode)
            found = g;
    return found;
}

CameraController::CameraGroup* CameraController::Find(CameraMode mode) {
    CameraGroup* found = nullptr;
    for (CameraGroup& g : cameraGroup)
        if (g.mode == mode)
            found = &g;
    return found;
}

void CameraController::SetFollowTarget(CameraMode mode, sf::Node* target) {
    if (CameraGroup* g = Find(mode)) {
        g->followTarget = target;
        if (VirtualCamera* rig = RigOf(*g))
            rig->follow = target;
        if (current.mode == mode)
            current.followTarget = target;
    }
}

void CameraController::SetLookAtTarget(CameraMode mode, sf::Node* target) {
    if (CameraGroup* g = Find(mode)) {
        g->lookAtTarget = target;
        if (VirtualCamera* rig = RigOf(*g))
            rig->lookAt = target;
        if (current.mode == mode)
            current.lookAtTarget = target;
    }
}

void CameraController::LateUpdate() {
    Drive(engine().deltaTime());
}

void CameraController::Drive(float deltaTime) {
    sf::Node* out = output.get();
    const VirtualCamera* rig = RigOf(current);
    if (!out || !rig)
        return;
    sf::Camera* camera = out->GetComponent<sf::Camera>();
    const CameraPose target = rig->DesiredPose();
    CameraPose pose = target;
    if (!cut) {
        const CameraPose from{out->position(), out->rotation(),
                              camera ? camera->fieldOfView : target.fieldOfView};
        pose = DampPose(from, target, rig->positionDamping, rig->rotationDamping, deltaTime);
    }
    cut = false;
    out->SetPositionAndRotation(pose.position, pose.rotation);
    if (camera)
        camera->fieldOfView = pose.fieldOfView;
}
