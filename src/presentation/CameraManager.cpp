#include "presentation/CameraManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

using CameraMode = CameraController::CameraMode;

void CameraManager::Awake() {
    CameraController* controller = node()->GetComponentInChildren<CameraController>(true);
    if (!controller) {
        // A rig made on first use, without authored cameras: one empty group per mode.
        sf::Node* child = engine().CreateNode("CameraController", node());
        controller = child->AddComponent<CameraController>();
        for (CameraMode mode : {CameraMode::Lobby, CameraMode::GameReady, CameraMode::GamePlayer,
                                CameraMode::GameOver, CameraMode::GameClear})
            controller->cameraGroup.push_back({mode, {}, {}, {}});
    }
    cameraController = controller;
    sf::Node* main = controller->node()->FindDeep("Main Camera");
    if (!main)
        main = engine().CreateNode("Main Camera", controller->node());
    camera = main;
}

void CameraManager::SetMode(CameraMode mode) {
    cameraController->SetMode(mode);
}

CameraMode CameraManager::GetMode() const {
    return cameraController->GetCurrentMode();
}

void CameraManager::SetFollowTarget(CameraMode mode, sf::Node* target) {
    cameraController->SetFollowTarget(mode, target);
}

void CameraManager::SetLookAtTarget(CameraMode mode, sf::Node* target) {
    cameraController->SetLookAtTarget(mode, target);
}

glm::vec3 CameraManager::GetTargetPosition(CameraMode mode) const {
    const CameraController::CameraGroup group = cameraController->Get(mode);
    if (sf::Node* target = group.followTarget.get())
        return target->position();
    return glm::vec3(0.0f);
}
