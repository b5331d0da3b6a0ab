#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "runners/SkillManager.h"

class Actor;

/// A skill a model brings, one instance per runner, usable once per match.
class Skill {
public:
    enum class ActionType : int32_t {
        Passive = 0,  ///< triggers itself; the player cannot use it from the HUD
        Active = 1,   ///< used on demand
    };

    virtual ~Skill() = default;

    virtual SkillManager::SkillType type() const = 0;
    virtual ActionType actionType() const = 0;
    /// Binds the skill to its runner and makes it usable.
    virtual void Init(Actor* actor);
    /// Uses the skill; it is not usable again in this match.
    virtual void OnUse() = 0;
    /// The runner leaves its skill state.
    virtual void OnExitSkillState() {}
    /// A fresh, uninitialised instance of the same class.
    virtual std::unique_ptr<Skill> Clone() const = 0;

    bool isUsable = false;
    sf::Ref<Actor> actor;  ///< the owner
};
