#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "runners/Actor.h"

class UIGame;

/// The user's runner, steered relative to the camera. Letting go of the controls freezes it.
class Player : public Actor {
public:
    SF_COMPONENT(Player)

    sf::Ref<UIGame> uiGame;  ///< set in scene data; the logic reaches the HUD through the match
    std::string axisHorizontal = "Horizontal";
    std::string axisVertical = "Vertical";
    float turnSmoothTime = 0.15f;  ///< seconds

    void Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
              const glm::vec3& initPosition) override;

private:
    glm::vec3 direction{0.0f};
    float turnSmoothVelocity = 0.0f;
    sf::Ref<sf::Node> mainCamera;
};
