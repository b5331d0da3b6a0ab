#include "presentation/CameraController.h"

#include "platform/core/Node.h"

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
        if (current.mode == mode)
            current.followTarget = target;
    }
}

void CameraController::SetLookAtTarget(CameraMode mode, sf::Node* target) {
    if (CameraGroup* g = Find(mode)) {
        g->lookAtTarget = target;
        if (current.mode == mode)
            current.lookAtTarget = target;
    }
}
