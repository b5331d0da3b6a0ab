/*
 * Ties the "slide" animation to the slash model: "slideOn" opens the hit window, "slideOff" closes
 * it, and the last event finishes the action.
 */
#include "runners/skills/SlashSkill.h"

#include "runners/Actor.h"
#include "runners/EffectSound.h"
#include "runners/SlashModel.h"

void SlashSkill::Init(Actor* owner) {
    // This comes first because the callback for "slide" captures actor, which the base Init sets.
    Skill::Init(owner);
    slashModel = dynamic_cast<SlashModel*>(owner->GetModel());
    owner->RegisterEvent("slideOn", [model = slashModel] {
        if (SlashModel* m = model.get())
            m->OnStartAttack();
    });
    owner->RegisterEvent("slideOff", [model = slashModel] {
        if (SlashModel* m = model.get())
            m->OnFinishAttack();
    });
    owner->RegisterLastEvent("slide", [runner = actor] {
        if (Actor* a = runner.get())
            a->OnFinishAction();
    });
}

void SlashSkill::OnUse() {
    isUsable = false;
    if (Actor* a = actor.get())
        a->PlayAnimation("slide");
    PlayEffectSound("sfx_attack_dash", 3);
}

// Closes the window even when the state ends before "slideOff"; closing twice just deactivates the
// node again.
void SlashSkill::OnExitSkillState() {
    if (SlashModel* m = slashModel.get())
        m->OnFinishAttack();
}
