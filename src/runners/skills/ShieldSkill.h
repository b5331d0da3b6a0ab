#pragma once
#include "platform/core/Object.h"
#include "runners/skills/Skill.h"

class TankModel;

/// Blocks the first hit: plays the block and drops the shield. Triggered by the hit itself.
class ShieldSkill : public Skill {
public:
    SkillManager::SkillType type() const override { return SkillManager::SkillType::Shield; }
    ActionType actionType() const override { return ActionType::Passive; }
    void Init(Actor* actor) override;
    void OnUse() override;
    std::unique_ptr<Skill> Clone() const override { return std::make_unique<ShieldSkill>(); }

    sf::Ref<TankModel> tankModel;
};
