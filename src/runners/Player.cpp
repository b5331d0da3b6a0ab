#include "runners/Player.h"

#include "presentation/CameraManager.h"

void Player::Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                  const glm::vec3& initPosition) {
    if (CameraManager* camera = CameraManager::Instance())
        mainCamera = camera->GetMainCamera();
    Actor::Init(ingame, skill, goal, startLine, model, initPosition);
}
