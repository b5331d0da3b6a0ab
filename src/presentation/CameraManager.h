#pragma once
#include <glm/vec3.hpp>

#include "framework/Singleton.h"
#include "platform/core/Object.h"
#include "presentation/CameraController.h"

/// The camera rig's entry point, kept across scene loads: owns the real camera and the
/// controller that picks the live virtual camera per mode.
class CameraManager : public Brindle::Singleton<CameraManager> {
public:
    SF_COMPONENT(CameraManager)

    void Awake() override;

    void SetMode(CameraController::CameraMode mode);
    CameraController::CameraMode GetMode() const;
    void SetFollowTarget(CameraController::CameraMode mode, sf::Node* target);
    void SetLookAtTarget(CameraController::CameraMode mode, sf::Node* target);
    /// World position of that mode's follow target (the origin without one).
    glm::vec3 GetTargetPosition(CameraController::CameraMode mode) const;
    /// The real camera's node.
    sf::Node* GetMainCamera() const { return camera.get(); }
    CameraController* GetController() const { return cameraController.get(); }

private:
    sf::Ref<CameraController> cameraController;
    sf::Ref<sf::Node> camera;
};
