/*
 * Turns a hit into a block while the actor's current skill is usable, by sending the actor to its
 * skill state; otherwise the base model handles the hit.
 */
#include "runners/TankModel.h"

#include "runners/Actor.h"
#include "runners/EffectSound.h"
#include "runners/skills/Shield.h"
#include "runners/skills/Skill.h"

void TankModel::OnTakeAttack(Actor* actor, const glm::vec3& dir) {
    const Skill* skill = actor->GetCurrentSkill();
    if (skill && skill->isUsable) {
        actor->TransitionToState("skill");
        return;
    }
    Model::OnTakeAttack(actor, dir);
}

void TankModel::DropShield() {
    PlayEffectSound("sfx_block", 3);
    if (Shield* s = shield.get())
        s->Fall();
    // This adds to the current speed, so every further call would add another 1.
    speed = speed + 1.0f;
}
