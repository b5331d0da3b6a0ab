/*
 * Turns the user's controls into movement, freezing and actions for the runner. UpdateInput picks
 * one input source and hands its direction to Move, which adds the camera's heading, turns the
 * body gradually and advances it. TryFreezePlayer reads the same controls afresh and switches the
 * frozen pose on or off. Init must run first, as it supplies the camera and the HUD that the
 * steering reads.
 */
#include "runners/Player.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rig/CameraBrain.h"
#include "platform/ui/Joystick.h"
#include "presentation/CameraManager.h"
#include "runners/Model.h"
#include "runners/player/AngleSmoother.h"
#include "runners/player/Heading.h"
#include "runners/player/PlayerIdleState.h"
#include "runners/player/PlayerRunState.h"
#include "runners/player/PlayerStandupState.h"
#include "runners/skills/Skill.h"
#include "runners/states/SkillState.h"
#include "ui/UIGame.h"

namespace {
/// Shorter inputs neither move nor turn the runner (they still count as steering).
constexpr float kMinMoveLength = 0.1f;
}  // namespace

Player::Player() = default;

// Copies the settings by hand, so a new setting has to be added here too. The HUD reference,
// camera, last direction and turn velocity are left at their defaults in the copy, to be filled by
// its own Init.
Player::Player(const Player& other)
    : Actor(other),
      uiGame(other.uiGame),
      axisHorizontal(other.axisHorizontal),
      axisVertical(other.axisVertical),
      turnSmoothTime(other.turnSmoothTime) {}

Player::~Player() = default;

void Player::Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                  const glm::vec3& initPosition) {
    if (CameraManager* camera = CameraManager::Instance())
        cameraBrain = camera->GetBrain();
    Actor::Init(ingame, skill, goal, startLine, model, initPosition);
    joystickOwner = ingame ? ingame->GetUIGame() : nullptr;
    // Turn velocity and direction are cleared so that a repeated Init does not carry an earlier
    // turn into the new run.
    turnSmoothVelocity = 0.0f;
    direction = glm::vec3(0.0f);
    RegisterLastEvent("standup", TransitionCallback("idle"));
    RegisterLastEvent("attack", TransitionCallback("idle"));
}

void Player::InitialzeStates() {
    Actor::InitialzeStates();
    AddState(std::make_unique<PlayerIdleState>(this));
    AddState(std::make_unique<PlayerRunState>(this));
    AddState(std::make_unique<PlayerStandupState>(this));
    AddState(std::make_unique<SkillState>(this));
}

const sf::ui::Joystick* Player::GetJoystick() const {
    const UIGame* hud = joystickOwner.get();
    return hud ? hud->GetJoystick() : nullptr;
}

void Player::ReadInputs(float (&values)[4]) const {
    // Zeroed first, so a missing input system or HUD reads as controls at rest.
    values[0] = values[1] = values[2] = values[3] = 0.0f;
    if (const sf::Input* input = engine().GetSystem<sf::Input>()) {
        values[0] = input->GetAxisRaw(axisHorizontal);
        values[1] = input->GetAxisRaw(axisVertical);
    }
    if (const sf::ui::Joystick* stick = GetJoystick()) {
        values[2] = stick->Horizontal();
        values[3] = stick->Vertical();
    }
}

bool Player::IsMoving() const {
    float v[4];
    ReadInputs(v);
    return v[0] != 0.0f || v[1] != 0.0f || v[2] != 0.0f || v[3] != 0.0f;
}

bool Player::IsIdle() const {
    return !IsMoving();
}

void Player::UpdateInput() {
    float v[4];
    ReadInputs(v);
    direction = glm::vec3(v[0], 0.0f, v[1]);
    // Any non-zero raw axis wins and the joystick is ignored for this call; the two are never
    // added together. With both at rest, direction ends up zero and Move returns early.
    if (direction != glm::vec3(0.0f)) {
        Move(direction);
        return;
    }
    direction = glm::vec3(v[2], 0.0f, v[3]);
    Move(direction);
}

float Player::CameraHeading() const {
    const sf::CameraBrain* brain = cameraBrain.get();
    // Without a camera the controls follow the world axes, with forward along +z.
    return brain ? brain->restHeading() : 0.0f;
}

void Player::Move(const glm::vec3& dir) {
    Model* model = currentModel.get();
    if (!model || glm::length(dir) < kMinMoveLength)
        return;
    // With x as the first argument, heading 0 is +z and 90 is +x. Input (1, 0, 0) under a camera
    // heading of 45 degrees gives 135.
    const float target = glm::degrees(std::atan2(dir.x, dir.z)) + CameraHeading();
    sf::Node* body = model->node();
    const float dt = engine().deltaTime();
    // SmoothDampAngle works from the body's present heading and needs turnSmoothVelocity kept
    // between calls for an even turn.
    const float angle =
        SmoothDampAngle(HeadingOf(*body), target, turnSmoothVelocity, turnSmoothTime, dt);
    body->SetEulerAngles({0.0f, angle, 0.0f});

    // The body runs along the target heading at once; only the visible turn is smoothed.
    const float t = glm::radians(target);
    const glm::vec3 forward(std::sin(t), 0.0f, std::cos(t));
    // The step uses speed and frame time, not the input's length: 3.5 units per second over 0.02 s
    // moves 0.07 units. The height stays as it was.
    const glm::vec3 next = body->position() + forward * model->speed * dt;
    // A body with physics is moved through its rigidbody instead of having its node placed
    // directly.
    if (sf::Rigidbody* rb = rigidbody.get())
        rb->MovePosition(next);
    else
        body->SetPosition(next);
}

void Player::TryFreezePlayer() {
    // Each call makes at most one change. Thawing restores the animation speed but does not move
    // the runner, which is left to UpdateInput. A stick value of 0.05 is enough to thaw it
    // although Move ignores it.
    if (isFrozen) {
        if (IsMoving()) {
            isFrozen = false;
            SetAnimationSpeed(1.0f);
        }
        return;
    }
    if (IsIdle()) {
        isFrozen = true;
        SetAnimationSpeed(0.0f);
        Stop();
    }
}

void Player::TryUseAttack() {
    if (IsAttackable() && IsTargetable())
        TransitionToState("attack");
}

void Player::TryUseSkill() {
    // The code below dereferences currentSkill without a test of its own, so it relies on this
    // guard to turn away a runner without a skill.
    if (!IsSkillUsable())
        return;
    // The sprint is a speed boost while running on; the other skills have their own state.
    if (currentSkill->type() == SkillManager::SkillType::Sprint)
        OnUseSkill();
    else
        TransitionToState("skill");
}
