/*
 * Drives the dragon through resting, checking and breathing fire. Checking leads to fire as soon
 * as the target list has an entry, or to idle when its random time runs out. Fire works through
 * that same list, which the dragon holds, and then asks the dragon to check again. Idle and fire
 * define no transition test, so leaving them takes a call on the dragon.
 */
#include "match/Dragon.h"
#include "match/dragon/DragonCheckState.h"
#include "match/dragon/DragonFireState.h"
#include "match/dragon/DragonIdleState.h"
#include "platform/core/Engine.h"
#include "runners/Actor.h"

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
        // Restarting from zero drops the overshoot: with a 0.2 s interval and 0.15 s frames, looks
        // come every 0.3 s.
        currentCheckInterval = 0.0f;
    }
}

bool DragonCheckState::IsTransition(std::string& id) {
    // Tested before the timeout, so a target found in the last frame of the period still leads to
    // fire.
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

// Both callbacks capture this, so the state must live for as long as the dragon can call them.
DragonFireState::DragonFireState(Dragon* dragon) : DragonState(dragon, "fire") {
    // A clip end delivered after the dragon was sent to rest must not wake it again.
    windUpBound = dragon->RegisterLastEvent(std::string(Dragon::BREATH_START_CLIP), [this] {
        if (IsCurrent())
            OnFire();
    });
    windDownBound = dragon->RegisterLastEvent(std::string(Dragon::BREATH_END_CLIP), [this] {
        if (IsCurrent())
            OnBreathEnd();
    });
}

bool DragonFireState::IsCurrent() const {
    return dragon->IsInState(id());
}

void DragonFireState::OnEnter() {
    onFire = false;
    dragon->PlayAnimation(Dragon::BREATH_START_CLIP);
    currentTime = 0.0f;
    currentCheckInterval = 0.0f;
    fireDelay = dragon->GetRandomFireDelay();
    // With no clip end to wait for, the breath starts at once, inside OnEnter.
    if (!windUpBound)
        OnFire();
}

void DragonFireState::OnFire() {
    dragon->PlayAnimation("FlyFireBreathAttack-Middle");
    dragon->Roar();
    onFire = true;
}

void DragonFireState::FinishBreath() {
    onFire = false;
    dragon->PlayAnimation(Dragon::BREATH_END_CLIP);
    if (!windDownBound)
        OnBreathEnd();
}

void DragonFireState::OnBreathEnd() {
    dragon->PlayAnimation("FlyIdle");
    dragon->StartCheck();
}

void DragonFireState::OnUpdate() {
    // False during both the wind-up and the wind-down, so no shots fall there and FinishBreath
    // runs once per breath.
    if (!onFire)
        return;
    std::vector<sf::Ref<Actor>>& targets = dragon->GetTargets();
    if (targets.empty()) {
        FinishBreath();
        return;
    }
    const float dt = dragon->engine().deltaTime();
    currentTime += dt;
    currentCheckInterval += dt;
    if (currentTime >= fireDelay) {
        currentTime = 0.0f;
        fireDelay = dragon->GetRandomFireDelay();
        // The pointer is copied out before the erase, which destroys the list's own reference.
        Actor* target = targets.front().get();
        targets.erase(targets.begin());
        dragon->Shoot(target);
    }
    // Runs after the shot, so a target added here can keep the breath going even when that shot
    // emptied the list.
    if (currentCheckInterval >= dragon->GetCheckInterval()) {
        dragon->CheckTargetsFromOthers();
        currentCheckInterval = 0.0f;
    }
}
