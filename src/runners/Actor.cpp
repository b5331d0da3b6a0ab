#include "runners/Actor.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "match/Goal.h"
#include "match/Ingame.h"
#include "match/StartLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "runners/Model.h"
#include "runners/states/DeathState.h"
#include "runners/states/EmergeState.h"
#include "runners/states/GoalState.h"

Actor::Actor() = default;

// A copy carries the authored settings; the match binding and the states are made by Init.
Actor::Actor(const Actor& other)
    : sf::Component(other),
      onGoal(other.onGoal),
      ingame(other.ingame),
      goal(other.goal),
      startLine(other.startLine) {}

Actor::~Actor() = default;

void Actor::Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                 const glm::vec3& initPosition) {
    states.clear();
    stateMachine = std::make_unique<Veltrix::VTXStateMachine>();
    this->ingame = ingame;
    this->goal = goal;
    this->startLine = startLine;
    currentModel = model;
    isFrozen = false;

    node()->SetPosition(initPosition);
    if (model) {
        model->node()->SetPositionAndRotation(node()->position(), node()->rotation());
        node()->SetParent(model->node(), true);
    }

    currentSkill = skill;
    currentAttackCooldown = ATTACK_COOLDOWN;
    InitialzeStates();
}

void Actor::InitialzeStates() {
    AddState(std::make_unique<EmergeState>(this));
    AddState(std::make_unique<DeathState>(this));
    AddState(std::make_unique<GoalState>(this));
}

void Actor::AddState(std::unique_ptr<ActorState> state) {
    stateMachine->Add(state.get());
    states.push_back(std::move(state));
}

void Actor::Update() {
    if (stateMachine)
        stateMachine->ManualUpdate();
    // Stops growing at the first value above the maximum.
    if (currentAttackCooldown <= ATTACK_COOLDOWN)
        currentAttackCooldown += engine().deltaTime();
}

void Actor::FixedUpdate() {
    if (stateMachine)
        stateMachine->ManualFixedUpdate();
}

void Actor::OnFinishAction() {
    TransitionToState("idle");
}

void Actor::Die() {
    if (Model* model = currentModel.get()) {
        const float heading = engine().random().Range(0.0f, 360.0f);
        model->node()->SetEulerAngles({0.0f, heading, 0.0f});
    }
    TransitionToState("death");
    ondeath.Invoke(this);
}

void Actor::Move(const glm::vec3& dir) {
    Model* model = currentModel.get();
    if (!model)
        return;
    const float step = model->speed * engine().deltaTime();
    sf::Node* body = model->node();
    body->SetPosition(body->position() + dir * step);
    if (dir != glm::vec3(0.0f)) {
        const glm::quat look = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
        const float t = std::clamp(step, 0.0f, 1.0f);
        body->SetRotation(glm::normalize(glm::lerp(body->rotation(), look, t)));
    }
}

void Actor::PlayAnimation(std::string_view /*animationName*/) {
    // The model's animator plays the state by name once models carry one.
}

void Actor::SetRootmotion(bool /*value*/) {}

void Actor::SetAnimationSpeed(float /*speed*/) {}

void Actor::TransitionToState(std::string_view id) {
    if (stateMachine)
        stateMachine->TransitionToState(id);
}

bool Actor::IsInState(std::string_view id) const {
    if (!stateMachine || !stateMachine->current())
        return false;
    return stateMachine->current()->id() == id;
}

void Actor::Stop() {
    // The body's velocity is zeroed once models carry a physics body.
}

void Actor::Emerge(const glm::vec3& position) {
    Stop();
    isFrozen = false;
    TransitionToState("emerge");
    if (Model* model = currentModel.get()) {
        model->node()->SetPosition(position);
        model->node()->LookAt(position + glm::vec3(0, 0, 1));
    }
    currentAttackCooldown = ATTACK_COOLDOWN;
}

void Actor::OnFall(const glm::vec3& /*dir*/) {
    TransitionToState("fall");
}

bool Actor::IsTargetable() const {
    if (IsInState("death") || IsInState("fall") || IsGoal())
        return false;
    return IsCrossedStartLine();
}

Model* Actor::GetModel() const {
    return currentModel.get();
}

Ingame* Actor::GetIngame() const {
    return ingame.get();
}

glm::vec3 Actor::GetPosition() const {
    if (Model* model = currentModel.get())
        return model->node()->position();
    return node()->position();
}

bool Actor::IsGoal() const {
    const Goal* g = goal.get();
    return g && g->IsGoal(GetPosition());
}

bool Actor::IsCrossedStartLine() const {
    const StartLine* line = startLine.get();
    return line && line->IsCrossedStartLine(GetPosition());
}

float Actor::GetDistanceToGoal() const {
    const Goal* g = goal.get();
    return g ? g->GetDistanceFromGoal(GetPosition()) : 0.0f;
}
