#pragma once
#include "platform/core/Object.h"
#include "runners/skills/Skill.h"

class ThrowerModel;

/// Throws the model's dagger on the "throw" frame of the throw animation.
class ThrowSkill : public Skill {
public:
    SkillManager::SkillType type() const override { return SkillManager::SkillType::Throw; }
    ActionType actionType() const override { return ActionType::Active; }
    void Init(Actor* actor) override;
    void OnUse() override;
    std::unique_ptr<Skill> Clone() const override { return std::make_unique<ThrowSkill>(); }

    sf::Ref<ThrowerModel> throwerModel;
};
