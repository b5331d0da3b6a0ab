#include "match/Dragon.h"
#include "match/dragon/DragonCheckState.h"
#include "match/dragon/DragonFireState.h"
#include "match/dragon/DragonIdleState.h"
#include "platform/core/Engine.h"

void DragonIdleState::OnEnter() {
    dragon->PlayAnimation("FlyIdle");
}

void DragonIdleState::OnUpdate() {
    dragon->StopFire();
}

void DragonCheckState::OnEnter() {
    currentCheckTime = 0.0f;
    currentCheckInterval = 0.0f;
    randomCheckTime = dragon->GetRandomCheckTime();
}

void DragonCheckState::OnUpdate() {
    const float dt = dragon->engine().deltaTime();
    currentCheckTime += dt;
    currentCheckInterval += dt;
    if (currentCheckInterval >= dragon->GetCheckInterval()) {
        dragon->CheckTargetsFromOthers();
        currentCheckInterval = 0.0f;
    }
}

bool DragonCheckState::IsTransition(std::string& id) {
    if (!dragon->GetTargets().empty()) {
        id = "fire";
        return true;
    }
    if (currentCheckTime > randomCheckTime) {
        id = "idle";
        return true;
    }
    return false;
}

void DragonFireState::OnEnter() {
    onFire = false;
    dragon->PlayAnimation("FlyFireBreathAttack-Start");
    currentTime = 0.0f;
    currentCheckInterval = 0.0f;
    fireDelay = dragon->GetRandomFireDelay();
    // Without the wind-up clip the breath starts at once.
    OnFire();
}

void DragonFireState::OnFire() {
    dragon->PlayAnimation("FlyFireBreathAttack-Middle");
    onFire = true;
}

void DragonFireState::OnUpdate() {
    if (!onFire)
        return;
    if (dragon->GetTargets().empty()) {
        onFire = false;
        dragon->PlayAnimation("FlyFireBreathAttack-End");
        // Without the wind-down clip the dragon goes back to checking at once.
        dragon->PlayAnimation("FlyIdle");
        dragon->StartCheck();
        return;
    }
    const float dt = dragon->engine().deltaTime();
    currentTime += dt;
    currentCheckInterval += dt;
    if (currentTime >= fireDelay) {
        currentTime = 0.0f;
        fireDelay = dragon->GetRandomFireDelay();
        std::vector<Actor*>& targets = dragon->GetTargets();
        Actor* target = targets.front();
        targets.erase(targets.begin());
        dragon->Shoot(target);
    }
    if (currentCheckInterval >= dragon->GetCheckInterval()) {
        dragon->CheckTargetsFromOthers();
        currentCheckInterval = 0.0f;
    }
}
