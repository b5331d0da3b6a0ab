#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "runners/ActorState.h"
#include "toolkit/VTXStateMachine.h"

namespace sf {
class Animator;
class Rigidbody;
}  // namespace sf
namespace Brindle {
class AnimationEventController;
}
class Attacker;
class FXController;
class Goal;
class Ingame;
class Model;
class Skill;
class StartLine;

/// Base of every runner: binds a character model to a string-keyed state machine, counts the
/// attack cooldown, and answers whether it is at the goal, past the start line or targetable.
/// After Init the runner's node hangs under its model's node, so the runner's position is the
/// model's, and the model's physics body, animator and animation events serve the runner.
class Actor : public sf::Component {
public:
    SF_COMPONENT(Actor)

    using AnimationCallback = std::function<void()>;

    static constexpr float ATTACK_COOLDOWN = 7.0f;  ///< seconds between two attack windows

    sf::Event<> onGoal;  ///< raised when the runner enters its goal state
    /// Raised by Die with this runner; listened to in code, by the match that runs it.
    sf::FreshOnCopy<sf::Event<Actor*>> ondeath;
    /// Raised when another runner's blow reaches it; listened to in code.
    sf::FreshOnCopy<sf::Event<>> onHit;
    sf::Ref<Attacker> attacker;          ///< melee hit volume; inactive outside a window
    sf::Ref<FXController> fXController;  ///< effects and footsteps

    Actor();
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
    /// One step along `dir` at the model's speed, turning towards it; call it per physics step.
    virtual void Move(const glm::vec3& dir);

    // Animation.
    void PlayAnimation(std::string_view animationName);
    void SetRootmotion(bool value);
    void SetAnimationSpeed(float speed);
    /// A callback for a keyframe event of that name in any clip of the model.
    bool RegisterEvent(const std::string& eventName, AnimationCallback callback);
    /// A callback for the keyframe event on the last frame of that clip.
    bool RegisterLastEvent(const std::string& animationName, AnimationCallback callback);
    /// A callback that runs `call` on this runner for as long as it exists.
    AnimationCallback Callback(std::function<void(Actor&)> call);
    /// A callback that moves this runner to the state `id`.
    AnimationCallback TransitionCallback(std::string id);

    // States.
    void TransitionToState(std::string_view id);
    bool IsInState(std::string_view id) const;
    /// The current state's id, empty before the first transition.
    std::string_view GetCurrentStateId() const;
    const Veltrix::VTXStateMachine* GetStateMachine() const { return run.stateMachine.get(); }

    // Physics.
    /// An instant impulse on the body.
    void AddForce(const glm::vec3& force);
    /// Zeroes the body's linear and angular velocity.
    void Stop();

    // Attack and skill.
    bool IsAttackable() const { return run.currentAttackCooldown >= ATTACK_COOLDOWN; }
    float GetCurrentAttackCooldown() const { return run.currentAttackCooldown; }
    float GetMaxAttackCooldown() const { return ATTACK_COOLDOWN; }
    Skill* GetCurrentSkill() const { return run.currentSkill; }
    /// A usable active skill on a targetable runner.
    bool IsSkillUsable() const;
    void OnUseSkill();
    void OnFinishSKill();
    /// Opens the attack window: the volume wakes with a clean slate and the cooldown restarts.
    void OnStartAttack();
    void OnFinishAttack();
    /// A hit by another runner; the model decides (it falls, or a tank blocks).
    void OnTakeAttack(const glm::vec3& dir);
    /// Knocked down; the fall animation carries the runner the way the model faces.
    void OnFall(const glm::vec3& dir);

    void Freeze(bool value) { run.isFrozen = value; }
    bool IsFrozen() const { return run.isFrozen; }
    /// Drops the runner onto the course at `position`, facing the goal.
    void Emerge(const glm::vec3& position);

    // Where the runner stands.
    /// Not dead, falling or at the goal, and past the start line.
    bool IsTargetable() const;
    bool IsGoal() const;
    bool IsCrossedStartLine() const;
    float GetDistanceToGoal() const;
    /// The runner's world position (its model's once bound).
    glm::vec3 GetPosition() const;
    /// Where the model faces (world +z of its node).
    glm::vec3 GetForward() const;
    /// Unit horizontal direction from the runner to `point`; zero when it stands right there.
    glm::vec3 GetHorizontalDirectionTo(const glm::vec3& point) const;

    Model* GetModel() const;
    Ingame* GetIngame() const;
    sf::Rigidbody* GetRigidbody() const;
    sf::Animator* GetAnimator() const;
    Brindle::AnimationEventController* GetAnimationEventController() const;

    // Effects.
    void PlayLandingFX();
    void PlayFallFX();
    void PlayHitFX(const glm::vec3& point);
    void PlayEmergeSFX();
    void PlayDeathSFX();

protected:
    /// Keeps the state with the runner and adds it to the machine.
    void AddState(std::unique_ptr<ActorState> state);

    sf::Ref<Ingame> ingame;
    sf::Ref<Goal> goal;
    sf::Ref<StartLine> startLine;

    /// What the runner is bound to and does in its match (Init binds it); a copy is unbound.
    struct Run {
        sf::Ref<sf::Rigidbody> rigidbody;
        sf::Ref<sf::Animator> animator;
        sf::Ref<Brindle::AnimationEventController> aec;
        std::unique_ptr<Veltrix::VTXStateMachine> stateMachine;
        std::vector<std::unique_ptr<ActorState>> states;
        sf::Ref<Model> currentModel;
        Skill* currentSkill = nullptr;
        bool isFrozen = false;
        float currentAttackCooldown = ATTACK_COOLDOWN;
        sf::Ref<Attacker> hitListenerOn;  ///< the volume whose onAttack plays our hit effect
        sf::ListenerId hitListener = 0;
    };
    sf::FreshOnCopy<Run> run;
};
