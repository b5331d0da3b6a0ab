/*
 * Using the skill spends it first and then hands the effect to the model cached by Init; if the
 * runner's model is not a RunnerModel, the use still counts but nothing happens.
 */
#include "runners/skills/SprintSkill.h"

#include "runners/Actor.h"
#include "runners/RunnerModel.h"

void SprintSkill::Init(Actor* owner) {
    Skill::Init(owner);
    runnerModel = dynamic_cast<RunnerModel*>(owner->GetModel());
}

void SprintSkill::OnUse() {
    isUsable = false;
    if (RunnerModel* m = runnerModel.get())
        m->OnSprint();
}
