#include "match/Dragon.h"

#include <algorithm>

#include "match/ActorManager.h"
#include "match/dragon/DragonCheckState.h"
#include "match/dragon/DragonFireState.h"
#include "match/dragon/DragonIdleState.h"
#include "platform/core/Engine.h"
#include "runners/Actor.h"

Dragon::Dragon() = default;

// A copy carries the authored settings; its machine is built when it wakes.
Dragon::Dragon(const Dragon& other) : sf::Component(other), firePosition(other.firePosition) {}

Dragon::~Dragon() = default;

void Dragon::Awake() {
    stateMachine = std::make_unique<Veltrix::VTXStateMachine>();
    states.clear();
    states.push_back(std::make_unique<DragonIdleState>(this));
    states.push_back(std::make_unique<DragonCheckState>(this));
    states.push_back(std::make_unique<DragonFireState>(this));
    for (const auto& state : states)
        stateMachine->Add(state.get());
    stateMachine->TransitionToState("idle");
}

void Dragon::Update() {
    if (stateMachine)
        stateMachine->ManualUpdate();
}

void Dragon::Init(ActorManager* actorManager, float maxTurnTime, float minTurnTime) {
    this->actorManager = actorManager;
    maxCheckTime = maxTurnTime;
    minCheckTime = minTurnTime;
}

void Dragon::StartFire() {
    CheckTargets();
    StartCheck();
}

void Dragon::StartCheck() {
    isFiring = true;
    TransitionToState("check");
}

void Dragon::TransitionToState(std::string_view id) {
    if (stateMachine)
        stateMachine->TransitionToState(id);
}

bool Dragon::IsInState(std::string_view id) const {
    return stateMachine && stateMachine->current() && stateMachine->current()->id() == id;
}

bool Dragon::IsTarget(const Actor* actor) const {
    return !actor->IsFrozen() && !actor->IsInState("death") && actor->IsCrossedStartLine() &&
           !actor->IsGoal();
}

void Dragon::CheckTargets() {
    targets.clear();
    others.clear();
    if (!actorManager)
        return;
    for (Actor* actor : actorManager->GetActors())
        (IsTarget(actor) ? targets : others).push_back(actor);
}

void Dragon::CheckTargetsFromOthers() {
    moveOthers.clear();
    for (Actor* actor : others) {
        if (!IsTarget(actor))
            continue;
        targets.push_back(actor);
        moveOthers.push_back(actor);
    }
    for (Actor* actor : moveOthers)
        std::erase(others, actor);
}

void Dragon::Shoot(Actor* actor) {
    if (actor && actor->node()->activeInHierarchy())
        actor->Die();
}

void Dragon::PlayAnimation(std::string_view /*animationName*/) {
    // The dragon's animator plays the state by name once the dragon carries one.
}

float Dragon::GetRandomFireDelay() {
    return engine().random().Range(MIN_FIRE_DELAY, MAX_FIRE_DELAY);
}

float Dragon::GetRandomCheckTime() {
    return engine().random().Range(minCheckTime, maxCheckTime);
}
