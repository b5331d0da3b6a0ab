#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "runners/Actor.h"

namespace sf {
class CameraBrain;
}
namespace sf::ui {
class Joystick;
}
class UIGame;

/// The user's runner, steered with the HUD's joystick or the raw "Horizontal" and "Vertical"
/// axes relative to the camera's heading, with a smoothed turn of the body. Letting go of the
/// controls freezes it in its pose (the dragon spares frozen runners); steering thaws it.
class Player : public Actor {
public:
    SF_COMPONENT(Player)

    sf::Ref<UIGame> uiGame;  ///< set in scene data; the logic reaches the HUD through the match
    std::string axisHorizontal = "Horizontal";
    std::string axisVertical = "Vertical";
    float turnSmoothTime = 0.15f;  ///< seconds

    Player();
    Player(const Player& other);
    ~Player() override;

    void Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
              const glm::vec3& initPosition) override;
    void InitialzeStates() override;
    /// Runs along `dir` turned by the camera's heading, at the model's full speed whatever the
    /// length of `dir`; shorter than 0.1 does nothing. The body's turn follows smoothly.
    void Move(const glm::vec3& dir) override;

    /// Reads the controls (raw axes first, else the joystick) and moves.
    void UpdateInput();
    /// Any of the raw axes or the joystick's values is non-zero.
    bool IsMoving() const;
    /// All of them are zero.
    bool IsIdle() const;
    /// Freezes the runner when the controls are let go; thaws it when they are used.
    void TryFreezePlayer();
    /// The HUD's attack button.
    void TryUseAttack();
    /// The HUD's skill button.
    void TryUseSkill();

    /// The last input direction (x from the horizontal input, z from the vertical).
    const glm::vec3& GetDirection() const { return direction; }
    /// The joystick read besides the raw axes; null before Init or without a HUD.
    const sf::ui::Joystick* GetJoystick() const;

private:
    /// Raw horizontal, raw vertical, joystick horizontal, joystick vertical.
    void ReadInputs(float (&values)[4]) const;
    /// The heading of the camera that defines forward for the controls, degrees.
    float CameraHeading() const;

    sf::Ref<UIGame> joystickOwner;  ///< the match's HUD, whose joystick is read
    glm::vec3 direction{0.0f};
    float turnSmoothVelocity = 0.0f;
    sf::Ref<sf::CameraBrain> cameraBrain;
};
