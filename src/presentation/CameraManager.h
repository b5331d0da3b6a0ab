#pragma once
#include <glm/vec3.hpp>

#include "framework/Singleton.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "presentation/CameraController.h"

namespace sf {
class CameraBrain;
}

/// The camera rig's entry point, kept across scene loads: owns the real camera and the
/// controller that picks the live virtual camera per mode. A manager without a controller among
/// its children (one made on first use) gets the authored rig, the template "Camera/CameraRig".
class CameraManager : public Brindle::Singleton<CameraManager> {
public:
    SF_COMPONENT(CameraManager)

    static constexpr const char* kRigTemplate = "Camera/CameraRig";

    void Awake() override;

    void SetMode(CameraController::CameraMode mode);
    CameraController::CameraMode GetMode() const;
    void SetFollowTarget(CameraController::CameraMode mode, sf::Node* target);
    void SetLookAtTarget(CameraController::CameraMode mode, sf::Node* target);
    /// World position of that mode's follow target (the origin without one).
    glm::vec3 GetTargetPosition(CameraController::CameraMode mode) const;
    /// Shakes the current mode's camera, unless motion is reduced.
    void Shake(float duration, float amplitude, float frequency);
    /// Starts the current mode's zoom shaker, unless motion is reduced.
    void ZoomShake();
    /// The player's reduced-motion option: no shakes (the application object keeps it set).
    void SetReducedMotion(bool reduced) { reducedMotion = reduced; }
    bool IsMotionReduced() const { return reducedMotion; }
    /// Forgets where the rig has been: the next drive jumps to the live camera and every noise
    /// channel starts its pattern anew. A match begins with this, so the camera (which the
    /// player steers by) starts it alike whatever was shown before.
    void ResetForMatch();
    /// The real camera's node.
    sf::Node* GetMainCamera() const { return camera.get(); }
    void SetBackgroundColor(const sf::Color& color);

    CameraController* GetController() const { return cameraController.get(); }
    /// What drives the real camera from the live virtual camera.
    sf::CameraBrain* GetBrain() const;

private:
    sf::Ref<CameraController> cameraController;
    sf::Ref<sf::Node> camera;
    bool reducedMotion = false;
};
