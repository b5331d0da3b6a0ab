/*
 * Holds what the dragon's states work with: target lists, pooled fireballs and explosions, clip
 * callbacks and random delays. Awake builds the pools and the state machine, Init hands over the
 * roster, and Update then drives the current state every frame. A turn begins in StartFire, which
 * sorts the runners into targets and others before the check state is entered. Each shot reports
 * its hit back through a listener, which puts an explosion at that point.
 */
#include "match/Dragon.h"

#include <algorithm>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "framework/AnimationEventController.h"
#include "match/ActorManager.h"
#include "match/Fireball.h"
#include "match/dragon/DragonCheckState.h"
#include "match/dragon/DragonFireState.h"
#include "match/dragon/DragonIdleState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "runners/Actor.h"
#include "runners/Model.h"
#include "toolkit/Pooler.h"
#include "toolkit/SceneObjectPooler.h"

namespace {

/// The bit of the named layer; the index wraps like a 32-bit shift count, so a missing layer
/// (-1) gives the top bit, which no collider uses.
uint32_t LayerBit(std::string_view name) {
    // In C++ the remainder of a negative number is negative, so 32 is added before the second
    // remainder: -1 becomes 31, while 8 stays 8. The shift count is thus kept within 0 to 31.
    const int index = ((sf::LayerMask::NameToLayer(name) % 32) + 32) % 32;
    return 1u << index;
}

}  // namespace

// The constructors and the destructor are defined here because the header only forward-declares
// the state and pool types, and std::unique_ptr needs them complete to delete them.
Dragon::Dragon() = default;

// A copy carries the authored settings; its machine and pools are made when it wakes.
Dragon::Dragon(const Dragon& other)
    : sf::Component(other), firePosition(other.firePosition), roar(other.roar) {}

Dragon::~Dragon() = default;

void Dragon::Awake() {
    obstacleLayerMask = LayerBit("Obstacle");
    animator = node()->GetComponent<sf::Animator>();
    aec = node()->GetComponent<Brindle::AnimationEventController>();

    sf::Resources& resources = sf::Resources::Of(engine());
    sf::Node* fireball = resources.LoadTemplate(FIREBALL_PATH);
    origin = fireball ? fireball->GetComponent<Fireball>() : nullptr;
    vfxOrigin = resources.LoadTemplate(EXPLOSION_PATH);
    // A missing template is logged but doesn't stop the setup: the pools are still made, and
    // ReserveForField skips a pool whose template is null.
    if (!origin)
        sf::Log::Error("[Dragon] no fireball template at '" + std::string(FIREBALL_PATH) + "'");
    if (!vfxOrigin)
        sf::Log::Error("[Dragon] no explosion template at '" + std::string(EXPLOSION_PATH) + "'");

    const std::string sceneName = node()->scene() ? node()->scene()->name() : std::string();
    pooler = std::make_unique<Veltrix::Pooler<Fireball>>(
        POOL_PRELOAD_COUNT, sceneName, std::initializer_list<const Fireball*>{origin.get()});
    vfxPooler = std::make_unique<Veltrix::SceneObjectPooler>(
        POOL_PRELOAD_COUNT, sceneName, std::initializer_list<const sf::Node*>{vfxOrigin.get()});
    pooler->PoolAll();
    vfxPooler->PoolAll();

    // The machine is given raw pointers, while `states` owns the objects. The new machine replaces
    // the old one before the list is cleared, so the machine in use never points at deleted
    // states.
    stateMachine = std::make_unique<Veltrix::VTXStateMachine>();
    states.clear();
    states.push_back(std::make_unique<DragonIdleState>(this));
    states.push_back(std::make_unique<DragonCheckState>(this));
    states.push_back(std::make_unique<DragonFireState>(this));
    for (const auto& state : states)
        stateMachine->Add(state.get());
    stateMachine->TransitionToState("idle");
}

// Room is reserved before the state runs, so runners that joined the roster since the last frame
// are covered before this frame's shots.
void Dragon::Update() {
    ReserveForField();
    if (stateMachine)
        stateMachine->ManualUpdate();
}

void Dragon::ReserveForField() {
    if (!actorManager)
        return;
    // The placed runners and those still to come. A turn shoots each runner at most once, so
    // with a fireball and an explosion per runner made up front and room for every runner in
    // the lists, nothing is made or grown while the dragon fires.
    const size_t field = static_cast<size_t>(actorManager->GetActorCount()) +
                         static_cast<size_t>(actorManager->GetSpawnCount());
    // reservedField keeps the largest field seen. After 20 runners, a drop to 15 does nothing,
    // while a rise to 30 reserves again and passes 30 to both pools, not the difference of 10.
    if (field <= reservedField)
        return;
    reservedField = field;
    targets.reserve(field);
    others.reserve(field);
    moveOthers.reserve(field);
    const int copies = static_cast<int>(field);
    if (pooler && origin)
        pooler->AddPool(origin.get(), copies);
    if (vfxPooler && vfxOrigin)
        vfxPooler->AddPool(vfxOrigin.get(), copies);
}

const Fireball* Dragon::GetFireballOrigin() const {
    return origin.get();
}

// Only stores its arguments, so it may run before or after Awake; the next Update sees the roster.
// The longest time comes first, and as both are floats a swap would still compile.
void Dragon::Init(ActorManager* actorManager, float maxTurnTime, float minTurnTime) {
    this->actorManager = actorManager;
    maxCheckTime = maxTurnTime;
    minCheckTime = minTurnTime;
}

void Dragon::StartFire() {
    CheckTargets();
    StartCheck();
}

// The flag goes up before the transition, so a caller polling IsFiring right after StartFire
// already finds the turn under way.
void Dragon::StartCheck() {
    isFiring = true;
    TransitionToState("check");
}

void Dragon::TransitionToState(std::string_view id) {
    if (stateMachine)
        stateMachine->TransitionToState(id);
}

bool Dragon::IsInState(std::string_view id) const {
    return stateMachine && stateMachine->current() && stateMachine->current()->id() == id;
}

std::string_view Dragon::GetCurrentStateId() const {
    if (!stateMachine || !stateMachine->current())
        return {};
    return stateMachine->current()->id();
}

bool Dragon::CheckObstacle(const Actor* actor) const {
    sf::PhysicsWorld* world = engine().GetSystem<sf::PhysicsWorld>();
    const Model* model = actor->GetModel();
    // Without a physics world or a model no line can be tested, and the runner counts as not
    // hidden.
    if (!world || !model)
        return false;
    const glm::vec3 from = firePosition ? firePosition->position() : node()->position();
    const glm::vec3 direction = model->GetCenterPosition() - from;
    // The ray is not cut at the runner: anything of the layer on the whole line hides it.
    return world->Raycast(from, direction, std::numeric_limits<float>::max(), obstacleLayerMask,
                          nullptr);
}

// A null runner fails the first test, which lets the callers pass references whose runner is gone.
bool Dragon::IsTarget(const Actor* actor) const {
    // The ray last: it costs the most.
    return actor && !actor->IsFrozen() && !actor->IsInState("death") &&
           actor->IsCrossedStartLine() && !actor->IsGoal() && !CheckObstacle(actor);
}

void Dragon::CheckTargets() {
    targets.clear();
    others.clear();
    if (!actorManager)
        return;
    // Roster order becomes shooting order. The others take everyone who fails the test for
    // whatever reason, so dead and finished runners can be among them.
    for (Actor* actor : actorManager->GetActors())
        (IsTarget(actor) ? targets : others).emplace_back(actor);
}

// Newly qualified runners are queued behind the targets already there. With A, B and C in the
// others and only B moving, B joins the targets and A and C stay.
void Dragon::CheckTargetsFromOthers() {
    moveOthers.clear();
    for (const sf::Ref<Actor>& actor : others) {
        if (!IsTarget(actor.get()))
            continue;
        targets.push_back(actor);
        moveOthers.push_back(actor);
    }
    // Erasing waits for a second pass, because removing from `others` inside the loop above would
    // invalidate its iterators. moveOthers is a member so that its storage is reused.
    for (const sf::Ref<Actor>& actor : moveOthers)
        std::erase(others, actor);
}

void Dragon::Shoot(Actor* actor) {
    if (!actor || !pooler)
        return;  // a runner destroyed while queued is nobody to shoot
    Fireball* fireball = pooler->Get(origin.get());
    if (!fireball)
        return;
    // The copy is moved to its start before Shoot launches it, since a pooled fireball may still
    // be where it was last used.
    fireball->node()->SetPosition(firePosition ? firePosition->position() : node()->position());
    fireball->Shoot(actor);
    // A plain handle keeps the listener inside std::function: a shot allocates nothing.
    fireball->onCollide.AddListener([self = sf::WeakHandle<Dragon>(this)](const glm::vec3& p) {
        // A fireball can land after the dragon is gone; the handle then gives null and the hit is
        // ignored.
        if (Dragon* dragon = self.get())
            dragon->OnFireballCollide(p);
    });
}

void Dragon::OnFireballCollide(const glm::vec3& position) {
    if (sf::Node* explosion = vfxPooler ? vfxPooler->Get(vfxOrigin.get()) : nullptr)
        explosion->SetPosition(position);
}

void Dragon::PlayAnimation(std::string_view animationName) {
    if (sf::Animator* a = animator.get())
        a->Play(animationName);
}

void Dragon::Roar() {
    if (sf::AudioSource* source = roar.get())
        source->Play();
}

// On false the callback isn't registered, so a caller must not go on waiting for it.
bool Dragon::RegisterLastEvent(const std::string& animationName, std::function<void()> callback) {
    Brindle::AnimationEventController* controller = aec.get();
    return controller && controller->RegisterLastEvent(animationName, std::move(callback));
}

std::string Dragon::MissingClipEvents() const {
    // Looked up on the node instead of taken from `animator` and `aec`, which stay unset until
    // Awake; the check therefore also works on a dragon that hasn't woken.
    const auto* controller = node()->GetComponent<Brindle::AnimationEventController>();
    const sf::Animator* animation = node()->GetComponent<sf::Animator>();
    if (!controller || !animation || !animation->controller())
        return "the dragon's node needs an Animator and an AnimationEventController";
    for (std::string_view name : {BREATH_START_CLIP, BREATH_END_CLIP}) {
        const std::string clipName(name);
        const auto* event = controller->FindLastEvent(clipName);
        if (!event)
            return "the AnimationEventController has no event on the last frame of the clip '" +
                   clipName + "', which the dragon waits for";
        // The animator raises the event only if its clip has it on that frame.
        const sf::AnimationClip* clip = animation->controller()->FindClip(clipName);
        const bool raised =
            clip && std::any_of(clip->events.begin(), clip->events.end(), [&](const auto& key) {
                // Both the id and the frame have to match: an event expected on frame 30 but keyed
                // on frame 29 is reported. A missing clip gives the same message.
                return key.id == event->ID && key.frame == event->eventKeyframe;
            });
        if (!raised)
            return "the Animator's clip '" + clipName + "' has no event '" + event->ID +
                   "' on frame " + std::to_string(event->eventKeyframe) +
                   ", which the dragon waits for";
    }
    return {};
}

float Dragon::GetRandomFireDelay() {
    return engine().random().Range(MIN_FIRE_DELAY, MAX_FIRE_DELAY);
}

float Dragon::GetRandomCheckTime() {
    // The bounds come from Init; with BattleManager's values the result lies between 2.0 and 3.5
    // s.
    return engine().random().Range(minCheckTime, maxCheckTime);
}
