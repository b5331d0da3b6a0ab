#pragma once
#include "platform/core/Object.h"
#include "runners/skills/Skill.h"

class RunnerModel;

/// Raises the run speed for a while; the runner keeps its state.
class SprintSkill : public Skill {
public:
    SkillManager::SkillType type() const override { return SkillManager::SkillType::Sprint; }
    ActionType actionType() const override { return ActionType::Active; }
    void Init(Actor* actor) override;
    void OnUse() override;
    std::unique_ptr<Skill> Clone() const override { return std::make_unique<SprintSkill>(); }

    sf::Ref<RunnerModel> runnerModel;
};
