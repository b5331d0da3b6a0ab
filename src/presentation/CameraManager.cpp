/*
 * Finds or builds the camera rig once, in Awake, then forwards mode, target and shake calls to its
 * controller. The real camera is kept as a node, and its components are looked up on each call.
 * The forwarding methods use the controller unchecked, so Awake has to run before them.
 */
#include "presentation/CameraManager.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/CameraNoise.h"
#include "platform/rig/VirtualCamera.h"

using CameraMode = CameraController::CameraMode;

void CameraManager::Awake() {
    CameraController* controller = node()->GetComponentInChildren<CameraController>(true);
    if (!controller) {
        if (sf::Node* rig = sf::Resources::Of(engine()).Instantiate(kRigTemplate, node()))
            controller = rig->GetComponentInChildren<CameraController>(true);
        // Covers both a template that gave no node and one that holds no controller.
        if (!controller) {
            // The error is logged by the loader; a bare controller keeps the game going
            // without views.
            controller =
                engine().CreateNode("CameraController", node())->AddComponent<CameraController>();
        }
    }
    cameraController = controller;
    // The search starts at the controller's node, so a brain elsewhere under the manager is not
    // picked up and a new one is made.
    sf::CameraBrain* brain = controller->node()->GetComponentInChildren<sf::CameraBrain>(true);
    if (!brain)
        brain =
            engine().CreateNode("Main Camera", controller->node())->AddComponent<sf::CameraBrain>();
    camera = brain->node();
}

void CameraManager::SetMode(CameraMode mode) {
    cameraController->SetMode(mode);
}

// After SetMode with a mode that has no group, this still reports the earlier mode.
CameraMode CameraManager::GetMode() const {
    return cameraController->GetCurrentMode();
}

void CameraManager::SetFollowTarget(CameraMode mode, sf::Node* target) {
    cameraController->SetFollowTarget(mode, target);
}

void CameraManager::SetLookAtTarget(CameraMode mode, sf::Node* target) {
    cameraController->SetLookAtTarget(mode, target);
}

// A missing group, camera or follow target all give the origin, which a caller cannot tell from a
// target standing there.
glm::vec3 CameraManager::GetTargetPosition(CameraMode mode) const {
    const sf::VirtualCamera* rig = cameraController->Get(mode).virtualCamera.get();
    if (const sf::Node* target = rig ? rig->follow.get() : nullptr)
        return target->position();
    return glm::vec3(0.0f);
}

// The option is read only as a shake is requested, so switching it on does not end one already
// running.
void CameraManager::Shake(float duration, float amplitude, float frequency) {
    if (!reducedMotion)
        cameraController->Shake(duration, amplitude, frequency);
}

void CameraManager::ZoomShake() {
    if (!reducedMotion)
        cameraController->ZoomShake();
}

void CameraManager::SetBackgroundColor(const sf::Color& color) {
    if (sf::Node* main = camera.get())
        if (sf::Camera* real = main->GetComponent<sf::Camera>())
            real->SetBackgroundColor(color);
}

void CameraManager::ResetForMatch() {
    if (sf::CameraBrain* brain = GetBrain())
        brain->Cut();
    std::vector<sf::CameraNoise*> noises;
    // Noises of modes that are not live need the reset too, since their cameras may be shown later
    // in the match.
    cameraController->node()->GetComponentsInChildren(noises, true);
    for (sf::CameraNoise* noise : noises)
        noise->ResetClock();
}

sf::CameraBrain* CameraManager::GetBrain() const {
    sf::Node* main = camera.get();
    return main ? main->GetComponent<sf::CameraBrain>() : nullptr;
}
