/*
 * Stops the body and sets speed and root motion before the skill begins, so a clip the skill
 * starts finds them ready.
 */
#include "runners/states/SkillState.h"

#include "runners/Actor.h"

void SkillState::OnEnter() {
    actor->Stop();
    actor->SetAnimationSpeed(1.0f);
    actor->SetRootmotion(true);
    actor->OnUseSkill();
}

void SkillState::OnExit() {
    actor->OnFinishSKill();
    actor->SetRootmotion(false);
}
