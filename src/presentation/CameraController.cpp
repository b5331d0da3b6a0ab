/*
 * Switches between groups of camera and shakers by mode, and sends shakes to the group switched to
 * last. SetMode copies that group into `current`, which the shake calls use, while the target
 * setters look their group up by mode and so also reach cameras that are off. Null references in a
 * group are skipped.
 */
#include "presentation/CameraController.h"

#include "framework/CameraShakePresets.h"
#include "framework/CameraShaker.h"
#include "platform/core/Node.h"
#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/rig/VirtualCamera.h"

void CameraController::Iteration(const std::function<void(CameraGroup)>& callback) const {
    for (const CameraGroup& group : cameraGroup)
        callback(group);
}

void CameraController::Awake() {
    Brindle::CameraShakePresets::Of(engine());
}

void CameraController::SetMode(CameraMode mode) {
    Iteration([](CameraGroup group) {
        if (sf::VirtualCamera* camera = group.virtualCamera.get())
            if (camera->node()->activeSelf())
                camera->node()->SetActive(false);
        if (Brindle::CameraShaker* shaker = group.cameraShaker.get())
            shaker->Reset();
    });
    // A second pass, so that a camera shared by two groups is not switched off again after being
    // switched on.
    Iteration([&](CameraGroup group) {
        if (group.mode != mode)
            return;
        if (sf::VirtualCamera* camera = group.virtualCamera.get())
            camera->node()->SetActive(true);
        // A copy: later edits to `cameraGroup` do not reach the shake calls until the next
        // SetMode.
        current = group;
    });
}

CameraController::CameraGroup CameraController::Get(CameraMode mode) const {
    CameraGroup found;
    Iteration([&](CameraGroup group) {
        if (group.mode == mode)
            found = group;
    });
    return found;
}

// With several groups of one mode, only the last one's camera gets the target, since Get returns
// the last match.
void CameraController::SetFollowTarget(CameraMode mode, sf::Node* target) {
    if (sf::VirtualCamera* camera = Get(mode).virtualCamera.get())
        camera->follow = target;
}

void CameraController::SetLookAtTarget(CameraMode mode, sf::Node* target) {
    if (sf::VirtualCamera* camera = Get(mode).virtualCamera.get())
        camera->lookAt = target;
}

void CameraController::Shake(float duration, float amplitude, float frequency) {
    if (Brindle::CameraShaker* shaker = current.cameraShaker.get())
        shaker->Shake(duration, amplitude, frequency);
}

void CameraController::Shake(const Brindle::CameraShakePreset* preset) {
    if (Brindle::CameraShaker* shaker = current.cameraShaker.get())
        shaker->Shake(preset);
}

void CameraController::ZoomShake() {
    if (sf::FieldOfViewShaker* zoom = current.zoomShaker.get())
        zoom->Play();
}
