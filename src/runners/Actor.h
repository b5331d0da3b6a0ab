#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "runners/ActorState.h"
#include "toolkit/VTXStateMachine.h"

class Goal;
class Ingame;
class Model;
class Skill;
class StartLine;

/// Base of every runner: binds a character model to a string-keyed state machine, counts the
/// attack cooldown, and answers whether it is at the goal, past the start line or targetable.
/// After Init the runner's node hangs under its model's node, so the runner's position is the
/// model's.
class Actor : public sf::Component {
public:
    SF_COMPONENT(Actor)

    static constexpr float ATTACK_COOLDOWN = 7.0f;  ///< seconds between two attack windows

    sf::Event<> onGoal;         ///< raised when the runner enters its goal state
    sf::Event<Actor*> ondeath;  ///< raised by Die with this runner

    Actor();
    Actor(const Actor& other);
    ~Actor() override;

    /// Binds the runner to a model and a match and parks it at `initPosition`.
    virtual void Init(Ingame* ingame, Skill* skill, Goal* goal, StartLine* startLine, Model* model,
                      const glm::vec3& initPosition);
    /// Adds the runner's states to its machine.
    virtual void InitialzeStates();
    void Update() override;
    void FixedUpdate() override;
    /// An action's or skill's animation has ended.
    virtual void OnFinishAction();
    /// Killed by a fireball.
    virtual void Die();
    /// One step along `dir` at the model's speed.
    virtual void Move(const glm::vec3& dir);

    void PlayAnimation(std::string_view animationName);
    void SetRootmotion(bool value);
    void SetAnimationSpeed(float speed);
    void TransitionToState(std::string_view id);
    bool IsInState(std::string_view id) const;

    bool IsAttackable() const { return currentAttackCooldown >= ATTACK_COOLDOWN; }
    float GetCurrentAttackCooldown() const { return currentAttackCooldown; }
    float GetMaxAttackCooldown() const { return ATTACK_COOLDOWN; }
    Skill* GetCurrentSkill() const { return currentSkill; }

    void Freeze(bool value) { isFrozen = value; }
    bool IsFrozen() const { return isFrozen; }
    /// Zeroes the body's velocity.
    void Stop();
    /// Drops the runner onto the course at `position`, facing the goal.
    void Emerge(const glm::vec3& position);
    void OnFall(const glm::vec3& dir);

    bool IsTargetable() const;
    bool IsGoal() const;
    bool IsCrossedStartLine() const;
    Model* GetModel() const;
    Ingame* GetIngame() const;
    float GetDistanceToGoal() const;
    /// The runner's world position (its model's once bound).
    glm::vec3 GetPosition() const;

protected:
    /// Keeps the state with the runner and adds it to the machine.
    void AddState(std::unique_ptr<ActorState> state);

    sf::Ref<Ingame> ingame;
    std::unique_ptr<Veltrix::VTXStateMachine> stateMachine;
    std::vector<std::unique_ptr<ActorState>> states;
    sf::Ref<Goal> goal;
    sf::Ref<StartLine> startLine;
    sf::Ref<Model> currentModel;
    Skill* currentSkill = nullptr;
    bool isFrozen = false;
    float currentAttackCooldown = ATTACK_COOLDOWN;
};
