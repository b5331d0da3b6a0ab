/*
 * Holds one prototype of each skill and hands out clones, so a caller owns its instance and the
 * prototypes stay unchanged.
 */
#include "runners/SkillManager.h"

#include "runners/skills/ShieldSkill.h"
#include "runners/skills/SlashSkill.h"
#include "runners/skills/SprintSkill.h"
#include "runners/skills/ThrowSkill.h"

SkillManager::SkillManager() {
    skills.push_back(std::make_unique<ThrowSkill>());
    skills.push_back(std::make_unique<ShieldSkill>());
    skills.push_back(std::make_unique<SlashSkill>());
    skills.push_back(std::make_unique<SprintSkill>());
}

// Defined here because deleting through unique_ptr needs the complete Skill, which the header only
// forward-declares.
SkillManager::~SkillManager() = default;

std::unique_ptr<Skill> SkillManager::Find(SkillType type) const {
    for (const auto& skill : skills)
        if (skill->type() == type)
            return skill->Clone();
    return nullptr;
}
