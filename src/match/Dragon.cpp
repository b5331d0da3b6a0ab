/*
 * Picks the runners the dragon may shoot, sends pooled fireballs at them and puts an explosion
 * where each one arrives. Awake builds the pools and the state machine; Init hands over the
 * roster, without which the target lists stay empty. StartFire sorts the field into targets and
 * others and enters the check state, and Update then drives the states by hand once per frame.
 * CheckTargetsFromOthers can later promote a runner that starts to qualify, and Shoot ties a
 * fireball's arrival back to OnFireballCollide. The lists, pools and states all live in `watch`.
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
    // The first remainder can be negative in C++, so 32 is added before the second one: -1 becomes
    // 31, while 8 becomes 40 and then 8 again.
    const int index = ((sf::LayerMask::NameToLayer(name) % 32) + 32) % 32;
    return 1u << index;
}

}  // namespace

// The constructors and the destructor are defined here because the unique_ptr members need the
// whole types of the pools and states to delete them, and the header only declares those.
Dragon::Dragon() = default;
Dragon::Dragon(const Dragon& other) = default;

Dragon::~Dragon() = default;

// The order matters: the templates are loaded before the pools that copy them, and the states are
// added before the first transition looks one up by id.
void Dragon::Awake() {
    watch.obstacleLayerMask = LayerBit("Obstacle");
    watch.animator = node()->GetComponent<sf::Animator>();
    watch.aec = node()->GetComponent<Brindle::AnimationEventController>();

    sf::Resources& resources = sf::Resources::Of(engine());
    sf::Node* fireball = resources.LoadTemplate(FIREBALL_PATH);
    watch.origin = fireball ? fireball->GetComponent<Fireball>() : nullptr;
    watch.vfxOrigin = resources.LoadTemplate(EXPLOSION_PATH);
    // A missing template is logged and setup goes on; ReserveForField later skips the pool whose
    // template is null.
    if (!watch.origin)
        sf::Log::Error("[Dragon] no fireball template at '" + std::string(FIREBALL_PATH) + "'");
    if (!watch.vfxOrigin)
        sf::Log::Error("[Dragon] no explosion template at '" + std::string(EXPLOSION_PATH) + "'");

    const std::string sceneName = node()->scene() ? node()->scene()->name() : std::string();
    watch.pooler = std::make_unique<Veltrix::Pooler<Fireball>>(
        POOL_PRELOAD_COUNT, sceneName, std::initializer_list<const Fireball*>{watch.origin.get()});
    watch.vfxPooler = std::make_unique<Veltrix::SceneObjectPooler>(
        POOL_PRELOAD_COUNT, sceneName,
        std::initializer_list<const sf::Node*>{watch.vfxOrigin.get()});
    watch.pooler->PoolAll();
    watch.vfxPooler->PoolAll();

    // Replacing the machine before clearing the states means no old machine is left holding
    // pointers to freed states.
    watch.stateMachine = std::make_unique<Veltrix::VTXStateMachine>();
    watch.states.clear();
    watch.states.push_back(std::make_unique<DragonIdleState>(this));
    watch.states.push_back(std::make_unique<DragonCheckState>(this));
    watch.states.push_back(std::make_unique<DragonFireState>(this));
    // The machine gets plain pointers, so `states` stays the owner and must keep its elements for
    // as long as the machine is used.
    for (const auto& state : watch.states)
        watch.stateMachine->Add(state.get());
    watch.stateMachine->TransitionToState("idle");
}

void Dragon::Update() {
    // Room is made before the states run, so a state that fills the lists in this frame already
    // finds it.
    ReserveForField();
    if (watch.stateMachine)
        watch.stateMachine->ManualUpdate();
}

void Dragon::ReserveForField() {
    if (!watch.actorManager)
        return;
    // The placed runners and those still to come. A turn shoots each runner at most once, so
    // with a fireball and an explosion per runner made up front and room for every runner in
    // the lists, nothing is made or grown while the dragon fires.
    const size_t field = static_cast<size_t>(watch.actorManager->GetActorCount()) +
                         static_cast<size_t>(watch.actorManager->GetSpawnCount());
    // This runs every frame, so it returns early unless the field has outgrown the last
    // reservation. After 20 runners, a count of 15 changes nothing, while 24 reserves room for 24
    // and passes the whole 24, not the extra 4, to each AddPool.
    if (field <= watch.reservedField)
        return;
    watch.reservedField = field;
    watch.targets.reserve(field);
    watch.others.reserve(field);
    watch.moveOthers.reserve(field);
    const int copies = static_cast<int>(field);
    if (watch.pooler && watch.origin)
        watch.pooler->AddPool(watch.origin.get(), copies);
    if (watch.vfxPooler && watch.vfxOrigin)
        watch.vfxPooler->AddPool(watch.vfxOrigin.get(), copies);
}

const Fireball* Dragon::GetFireballOrigin() const {
    return watch.origin.get();
}

// The longest time comes before the shortest, and both are floats, so the compiler will not notice
// swapped arguments.
void Dragon::Init(ActorManager* actorManager, float maxTurnTime, float minTurnTime) {
    watch.actorManager = actorManager;
    watch.maxCheckTime = maxTurnTime;
    watch.minCheckTime = minTurnTime;
}

// The look comes first, so the check state starts from this turn's lists and not from those of the
// turn before.
void Dragon::StartFire() {
    CheckTargets();
    StartCheck();
}

void Dragon::StartCheck() {
    // Set before the transition, so code that runs on entering the state already sees the dragon
    // as firing.
    watch.isFiring = true;
    TransitionToState("check");
}

void Dragon::TransitionToState(std::string_view id) {
    if (watch.stateMachine)
        watch.stateMachine->TransitionToState(id);
}

bool Dragon::IsInState(std::string_view id) const {
    return watch.stateMachine && watch.stateMachine->current() &&
           watch.stateMachine->current()->id() == id;
}

std::string_view Dragon::GetCurrentStateId() const {
    if (!watch.stateMachine || !watch.stateMachine->current())
        return {};
    return watch.stateMachine->current()->id();
}

bool Dragon::CheckObstacle(const Actor* actor) const {
    sf::PhysicsWorld* world = engine().GetSystem<sf::PhysicsWorld>();
    const Model* model = actor->GetModel();
    // Without a physics world or a model nothing can be tested, and the runner counts as visible.
    if (!world || !model)
        return false;
    // Shoot falls back to the node's position in the same way, so the line of sight starts where
    // the fireball will.
    const glm::vec3 from = firePosition ? firePosition->position() : node()->position();
    const glm::vec3 direction = model->GetCenterPosition() - from;
    // The ray is not cut at the runner: anything of the layer on the whole line hides it.
    return world->Raycast(from, direction, std::numeric_limits<float>::max(),
                          watch.obstacleLayerMask, nullptr);
}

// A null runner fails the first test, which protects the calls after it. A frozen runner is
// refused for now, but CheckTargets keeps it among the others, where a later look can still pick
// it.
bool Dragon::IsTarget(const Actor* actor) const {
    // The ray last: it costs the most.
    return actor && !actor->IsFrozen() && !actor->IsInState("death") &&
           actor->IsCrossedStartLine() && !actor->IsGoal() && !CheckObstacle(actor);
}

void Dragon::CheckTargets() {
    watch.targets.clear();
    watch.others.clear();
    if (!watch.actorManager)
        return;
    // The condition selects one of the two lists by reference, so each roster entry lands in
    // exactly one of them, in roster order.
    for (Actor* actor : watch.actorManager->GetActors())
        (IsTarget(actor) ? watch.targets : watch.others).emplace_back(actor);
}

// Works in two passes, because erasing from `others` while looping over it would invalidate the
// loop's iterators. With others A, B, C and only B qualifying, B is appended to the targets and
// noted in `moveOthers`, then erased, which leaves A, C. Targets already queued keep their places
// ahead of B.
void Dragon::CheckTargetsFromOthers() {
    watch.moveOthers.clear();
    for (const sf::Ref<Actor>& actor : watch.others) {
        if (!IsTarget(actor.get()))
            continue;
        watch.targets.push_back(actor);
        watch.moveOthers.push_back(actor);
    }
    for (const sf::Ref<Actor>& actor : watch.moveOthers)
        std::erase(watch.others, actor);
}

void Dragon::Shoot(Actor* actor) {
    if (!actor || !watch.pooler)
        return;  // a runner destroyed while queued is nobody to shoot
    Fireball* fireball = watch.pooler->Get(watch.origin.get());
    if (!fireball)
        return;
    // The position is set before Fireball::Shoot, which turns the node towards the runner from
    // wherever it stands.
    fireball->node()->SetPosition(firePosition ? firePosition->position() : node()->position());
    // The fireball moves and arrives only in its FixedUpdate, so the listener added next is in
    // place before the arrival. It has to be added for each shot, because deactivating the
    // fireball removes its listeners.
    fireball->Shoot(actor);
    // A plain handle keeps the listener inside std::function: a shot allocates nothing.
    fireball->onCollide.AddListener([self = sf::WeakHandle<Dragon>(this)](const glm::vec3& p) {
        // If the dragon is gone by the time of arrival, only the explosion is lost: the fireball
        // kills the runner itself.
        if (Dragon* dragon = self.get())
            dragon->OnFireballCollide(p);
    });
}

void Dragon::OnFireballCollide(const glm::vec3& position) {
    if (sf::Node* explosion =
            watch.vfxPooler ? watch.vfxPooler->Get(watch.vfxOrigin.get()) : nullptr)
        explosion->SetPosition(position);
}

void Dragon::PlayAnimation(std::string_view animationName) {
    if (sf::Animator* a = watch.animator.get())
        a->Play(animationName);
}

void Dragon::Roar() {
    if (sf::AudioSource* source = roar.get())
        source->Play();
}

// On false the callback is not going to run, so a caller that waits for it must check the result.
bool Dragon::RegisterLastEvent(const std::string& animationName, std::function<void()> callback) {
    Brindle::AnimationEventController* controller = watch.aec.get();
    return controller && controller->RegisterLastEvent(animationName, std::move(callback));
}

// Looks the components up on the node instead of reading `watch`, which is empty until Awake; the
// type registration uses this as a check on content. It reports the first problem it meets, not a
// full list.
std::string Dragon::MissingClipEvents() const {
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
        // Id and frame must both match: an event expected on frame 30 is not met by a key with the
        // same id on frame 29. A missing clip also counts as not raised.
        const bool raised =
            clip && std::any_of(clip->events.begin(), clip->events.end(), [&](const auto& key) {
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

// Both bounds are zero until Init has set them.
float Dragon::GetRandomCheckTime() {
    return engine().random().Range(watch.minCheckTime, watch.maxCheckTime);
}
