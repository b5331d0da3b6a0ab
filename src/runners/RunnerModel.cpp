/*
 * Runs a timed sprint: OnSprint raises the speed, and Update counts frame time up to
 * skillDuration, then restores the speed that Awake saved.
 */
#include "runners/RunnerModel.h"

#include "platform/core/Engine.h"
#include "runners/EffectSound.h"

void RunnerModel::Awake() {
    onSkill = false;
    currentDuration = 0.0f;
    baseSpeed = speed;
}

void RunnerModel::Update() {
    if (!onSkill)
        return;
    currentDuration += engine().deltaTime();
    if (currentDuration >= skillDuration) {
        onSkill = false;
        speed = baseSpeed;
    }
}

void RunnerModel::OnSprint() {
    // Sprinting again mid-sprint restarts the full duration.
    currentDuration = 0.0f;
    onSkill = true;
    speed = baseSpeed + additionalSpeed;
    PlayEffectSound("sfx_charge", 4);
}
