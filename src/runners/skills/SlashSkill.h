#pragma once
#include "platform/core/Object.h"
#include "runners/skills/Skill.h"

class SlashModel;

/// A sliding dash whose volume opens on "slideOn" and closes on "slideOff".
class SlashSkill : public Skill {
public:
    SkillManager::SkillType type() const override { return SkillManager::SkillType::Slash; }
    ActionType actionType() const override { return ActionType::Active; }
    void Init(Actor* actor) override;
    void OnUse() override;
    /// Closes the volume in case the slide was cut short before "slideOff".
    void OnExitSkillState() override;
    std::unique_ptr<Skill> Clone() const override { return std::make_unique<SlashSkill>(); }

    sf::Ref<SlashModel> slashModel;
};
