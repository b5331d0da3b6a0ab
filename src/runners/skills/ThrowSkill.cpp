#include "runners/skills/ThrowSkill.h"

#include "runners/Actor.h"
#include "runners/ThrowerModel.h"

void ThrowSkill::Init(Actor* owner) {
    Skill::Init(owner);
    throwerModel = dynamic_cast<ThrowerModel*>(owner->GetModel());
    // The callbacks hold the model and the runner, not the skill, which may go first.
    owner->RegisterEvent("throw", [model = throwerModel] {
        if (ThrowerModel* m = model.get())
            m->Throw();
    });
    owner->RegisterLastEvent("throw", [runner = actor] {
        if (Actor* a = runner.get())
            a->OnFinishAction();
    });
}

void ThrowSkill::OnUse() {
    isUsable = false;
    if (Actor* a = actor.get())
        a->PlayAnimation("throw");
}
