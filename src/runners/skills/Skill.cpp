/*
 * Binds a skill to its owner and marks it usable.
 */
#include "runners/skills/Skill.h"

#include "runners/Actor.h"

void Skill::Init(Actor* owner) {
    actor = owner;
    isUsable = true;
}
