/*
 * Spends the skill on a block animation and a dropped shield; the last event registered for
 * "block" finishes the actor's action.
 */
#include "runners/skills/ShieldSkill.h"

#include "runners/Actor.h"
#include "runners/TankModel.h"

void ShieldSkill::Init(Actor* owner) {
    Skill::Init(owner);
    // Null for any other model, in which case the block plays without a shield drop.
    tankModel = dynamic_cast<TankModel*>(owner->GetModel());
    owner->RegisterLastEvent("block", [runner = actor] {
        if (Actor* a = runner.get())
            a->OnFinishAction();
    });
}

void ShieldSkill::OnUse() {
    isUsable = false;
    if (Actor* a = actor.get())
        a->PlayAnimation("block");
    if (TankModel* m = tankModel.get())
        m->DropShield();
}
