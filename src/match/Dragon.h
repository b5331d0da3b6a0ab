#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "toolkit/VTXStateMachine.h"

class Actor;
class ActorManager;
class DragonState;

/// The watcher of the course. It rests during green light; at red light it looks over the
/// field, targets every visible runner that still moves, fires at them one by one, and keeps
/// watching for a random check period; a whole period without anyone to shoot ends its turn.
///
/// So far a shot kills its target at once and the breath has no wind-up or wind-down: the
/// fireballs, the sight test against obstacles and the animation clips come with the dragon's
/// own scenery.
class Dragon : public sf::Component {
public:
    SF_COMPONENT(Dragon)

    static constexpr float MIN_FIRE_DELAY = 0.15f;        ///< shortest gap between two shots
    static constexpr float MAX_FIRE_DELAY = 0.3f;         ///< longest gap
    static constexpr float MOVING_CHECK_INTERVAL = 0.2f;  ///< between two looks for movers

    sf::Ref<sf::Node> firePosition;  ///< where fireballs start and the dragon looks from

    Dragon();
    Dragon(const Dragon& other);
    ~Dragon() override;

    void Awake() override;
    void Update() override;

    /// Watches the roster's runners; each check period lasts min to max seconds.
    virtual void Init(ActorManager* actorManager, float maxTurnTime, float minTurnTime);
    /// The start of the dragon's turn: one look at the field, then the check state.
    virtual void StartFire();
    void StartCheck();
    void StopFire() { isFiring = false; }
    /// True from StartFire until the dragon has spent a frame resting.
    virtual bool IsFiring() const { return isFiring; }
    const std::vector<Actor*>& GetTargets() const { return targets; }
    std::vector<Actor*>& GetTargets() { return targets; }
    /// Switches the state machine; "idle" makes the dragon drop everything and rest.
    virtual void TransitionToState(std::string_view id);
    bool IsInState(std::string_view id) const;

    /// Clears the lists, then sorts the roster's runners into targets and the others.
    void CheckTargets();
    /// Moves every runner of the others that now qualifies to the targets.
    void CheckTargetsFromOthers();
    /// Sends one shot at a runner.
    void Shoot(Actor* actor);
    void PlayAnimation(std::string_view animationName);

    float GetCheckInterval() const { return MOVING_CHECK_INTERVAL; }
    float GetRandomFireDelay();
    float GetRandomCheckTime();

private:
    bool IsTarget(const Actor* actor) const;

    std::unique_ptr<Veltrix::VTXStateMachine> stateMachine;
    std::vector<std::unique_ptr<DragonState>> states;
    ActorManager* actorManager = nullptr;
    float maxCheckTime = 0.0f;
    float minCheckTime = 0.0f;
    std::vector<Actor*> targets;
    std::vector<Actor*> others;
    std::vector<Actor*> moveOthers;
    bool isFiring = false;
};
