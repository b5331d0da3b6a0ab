#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "toolkit/VTXStateMachine.h"

namespace sf {
class Animator;
class AudioSource;
}  // namespace sf
namespace Brindle {
class AnimationEventController;
}
namespace Veltrix {
template <class T>
class Pooler;
class SceneObjectPooler;
}  // namespace Veltrix
class Actor;
class ActorManager;
class DragonState;
class Fireball;

/// The watcher of the course. It rests during green light; at red light it looks over the
/// field, targets every visible runner that still moves, breathes a homing fireball at each of
/// them one by one, and keeps watching for a random check period; a whole period without
/// anyone to shoot ends its turn.
class Dragon : public sf::Component {
public:
    SF_COMPONENT(Dragon)

    static constexpr float MIN_FIRE_DELAY = 0.15f;        ///< shortest gap between two shots, s
    static constexpr float MAX_FIRE_DELAY = 0.3f;         ///< longest gap, s
    static constexpr float MOVING_CHECK_INTERVAL = 0.2f;  ///< between two looks for movers, s
    static constexpr int POOL_PRELOAD_COUNT = 8;  ///< fireballs and explosions made up front

    /// The fire state waits for the ends of these clips.
    static constexpr std::string_view BREATH_START_CLIP = "FlyFireBreathAttack-Start";
    static constexpr std::string_view BREATH_END_CLIP = "FlyFireBreathAttack-End";

    static constexpr std::string_view FIREBALL_PATH = "Dragon/Fireball";
    static constexpr std::string_view EXPLOSION_PATH = "Dragon/FireballExplosion";

    sf::Ref<sf::Node> firePosition;  ///< where fireballs start and the dragon looks from
    sf::Ref<sf::AudioSource> roar;   ///< played when the breath starts

    Dragon();
    /// The default copy, made where the pools and states are whole types.
    Dragon(const Dragon& other);
    ~Dragon() override;

    void Awake() override;
    void Update() override;

    /// Watches the roster's runners; each check period lasts min to max seconds.
    virtual void Init(ActorManager* actorManager, float maxTurnTime, float minTurnTime);
    /// The start of the dragon's turn: one look at the field, then the check state.
    virtual void StartFire();
    void StartCheck();
    void StopFire() { watch.isFiring = false; }
    /// True from StartFire until the dragon has spent a frame resting.
    virtual bool IsFiring() const { return watch.isFiring; }
    /// Runners still to be shot, in shooting order.
    std::vector<sf::Ref<Actor>>& GetTargets() { return watch.targets; }
    const std::vector<sf::Ref<Actor>>& GetTargets() const { return watch.targets; }
    /// Runners watched but not targeted.
    const std::vector<sf::Ref<Actor>>& GetOthers() const { return watch.others; }
    /// Switches the state machine; "idle" makes the dragon drop everything and rest.
    virtual void TransitionToState(std::string_view id);
    bool IsInState(std::string_view id) const;
    /// The current state's id, empty before the first transition.
    std::string_view GetCurrentStateId() const;

    /// Clears the lists, then sorts the roster's runners into targets and the others.
    void CheckTargets();
    /// Moves every runner of the others that now qualifies to the targets.
    void CheckTargetsFromOthers();
    /// Sends one fireball from the fire position at a runner.
    void Shoot(Actor* actor);

    void PlayAnimation(std::string_view animationName);
    void Roar();
    /// Calls back when the clip of that name has played to its last frame; false when the
    /// dragon has no such clip end to listen to.
    bool RegisterLastEvent(const std::string& animationName, std::function<void()> callback);
    /// What content must give the dragon for its states to run: an event on the last frame of
    /// each breath clip in the node's animation event controller. Empty when all is there.
    std::string MissingClipEvents() const;

    float GetCheckInterval() const { return MOVING_CHECK_INTERVAL; }
    float GetRandomFireDelay();
    float GetRandomCheckTime();

    uint32_t GetObstacleLayerMask() const { return watch.obstacleLayerMask; }
    Veltrix::Pooler<Fireball>* GetFireballPool() const { return watch.pooler.get(); }
    Veltrix::SceneObjectPooler* GetExplosionPool() const { return watch.vfxPooler.get(); }
    const Fireball* GetFireballOrigin() const;
    const sf::Node* GetExplosionOrigin() const { return watch.vfxOrigin.get(); }

private:
    /// Whether the runner may be shot now: seen, moving, alive, on the course, not finished.
    bool IsTarget(const Actor* actor) const;
    /// Whether an obstacle lies anywhere on the line from the fire position through the
    /// runner's centre, also beyond the runner.
    bool CheckObstacle(const Actor* actor) const;
    void OnFireballCollide(const glm::vec3& position);
    /// Gives the target lists and the pools room for the whole field.
    void ReserveForField();

    struct Watch {
        uint32_t obstacleLayerMask = 0;
        sf::Ref<sf::Animator> animator;
        sf::Ref<Brindle::AnimationEventController> aec;
        std::unique_ptr<Veltrix::VTXStateMachine> stateMachine;
        std::vector<std::unique_ptr<DragonState>> states;
        ActorManager* actorManager = nullptr;
        sf::Ref<Fireball> origin;
        sf::Ref<sf::Node> vfxOrigin;
        std::unique_ptr<Veltrix::Pooler<Fireball>> pooler;
        std::unique_ptr<Veltrix::SceneObjectPooler> vfxPooler;
        float maxCheckTime = 0.0f;
        float minCheckTime = 0.0f;
        std::vector<sf::Ref<Actor>> targets;
        std::vector<sf::Ref<Actor>> others;
        std::vector<sf::Ref<Actor>> moveOthers;
        size_t reservedField = 0;  // runners the lists and pools have room for
        bool isFiring = false;
    };
    sf::FreshOnCopy<Watch> watch;
};
