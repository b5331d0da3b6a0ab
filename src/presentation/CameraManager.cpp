#include "presentation/CameraManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "presentation/VirtualCamera.h"

using CameraMode = CameraController::CameraMode;

namespace {

struct RigPlacement {
    CameraMode mode;
    const char* name;
    glm::vec3 followOffset;
    glm::vec3 lookAtOffset;
    float positionDamping = 0.0f;
    float rotationDamping = 0.0f;
    bool cutIn = false;
    bool fixedAim = false;
};

// Metres and seconds. The course runs along +z, so behind a runner is -z.
constexpr RigPlacement kDefaultRig[] = {
    {.mode = CameraMode::Lobby,
     .name = "CM Lobby",
     .followOffset = {0.0f, 2.5f, -6.0f},
     .lookAtOffset = {0.0f, 1.0f, 0.0f}},
    // Over the start grid, seeing the runners drop in.
    {.mode = CameraMode::GameReady,
     .name = "CM GameReady",
     .followOffset = {0.0f, 14.0f, -19.0f},
     .lookAtOffset = {0.0f, 0.0f, 5.0f},
     .positionDamping = 0.6f,
     .rotationDamping = 0.4f},
    // Behind and above the player's runner, looking far enough up the course to keep the
    // dragon in the upper part of a portrait screen and the runner in the lower part. Its aim
    // is fixed, so "up" on the joystick is always up the course.
    {.mode = CameraMode::GamePlayer,
     .name = "CM GamePlayer",
     .followOffset = {0.0f, 5.0f, -7.5f},
     .lookAtOffset = {0.0f, 1.0f, 8.0f},
     .positionDamping = 0.25f,
     .rotationDamping = 0.15f,
     .fixedAim = true},
    // High over the fallen runner.
    {.mode = CameraMode::GameOver,
     .name = "CM GameOver",
     .followOffset = {0.0f, 7.5f, -3.5f},
     .lookAtOffset = {0.0f, 0.3f, 0.5f},
     .positionDamping = 1.2f,
     .rotationDamping = 0.8f},
    // Straight in front of the runner at the goal, looking back at its dance (straight, so a
    // runner near the side keeps the goal arch's leg out of the way); a cut, since the way
    // round from behind would pass through the arch.
    {.mode = CameraMode::GameClear,
     .name = "CM GameClear",
     .followOffset = {0.0f, 2.8f, 5.2f},
     .lookAtOffset = {0.0f, 1.2f, 0.0f},
     .positionDamping = 0.9f,
     .rotationDamping = 0.6f,
     .cutIn = true},
};

}  // namespace

void CameraManager::Awake() {
    CameraController* controller = node()->GetComponentInChildren<CameraController>(true);
    if (!controller) {
        // A rig made on first use, without authored cameras: one virtual camera per mode.
        sf::Node* child = engine().CreateNode("CameraController", node());
        controller = child->AddComponent<CameraController>();
        for (const RigPlacement& p : kDefaultRig) {
            sf::Node* cam = engine().CreateNode(p.name, child);
            VirtualCamera* rig = cam->AddComponent<VirtualCamera>();
            rig->followOffset = p.followOffset;
            rig->lookAtOffset = p.lookAtOffset;
            rig->positionDamping = p.positionDamping;
            rig->rotationDamping = p.rotationDamping;
            rig->cutIn = p.cutIn;
            rig->fixedAim = p.fixedAim;
            rig->fieldOfView = 62.0f;
            // Without a target a camera keeps its own place: the offsets from the origin.
            cam->SetPosition(p.followOffset);
            cam->LookAt(p.lookAtOffset);
            cam->SetActive(false);
            controller->cameraGroup.push_back({p.mode, cam, {}, {}});
        }
    }
    cameraController = controller;
    sf::Node* main = controller->node()->FindDeep("Main Camera");
    if (!main)
        main = engine().CreateNode("Main Camera", controller->node());
    camera = main;
    if (!controller->output)
        controller->output = main;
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
