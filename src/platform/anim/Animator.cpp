/*
 * Plays a controller's states on one or more layers, raising clip events and moving the node by
 * root motion. Each step enters Advance, which starts the default state if one is due, runs
 * AdvanceLayer per layer and applies the root motion of layer 0 at the end. Events reach receivers
 * through Notify, and a receiver may destroy this animator or start another state. The playback
 * serial, raised on each state change or reset, reveals the latter; the returned Outcome tells
 * every caller up the chain whether it may go on.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/RootMotionReceiver.h"

namespace sf {
namespace {
// An event counts as "on" a start time within this much of it (float clip times).
constexpr float kStartEpsilon = 1e-5f;
// A step longer than this many loops of a clip drops the rest of its time.
constexpr int kMaxWrapsPerStep = 256;
// Follow-on chains longer than this in one step stop (guards against cycles of tiny clips).
constexpr int kMaxFollowsPerStep = 16;

std::string NodeName(const Component& c) {
    return c.node() ? c.node()->name() : "?";
}
}  // namespace

Animator::Animator() {
    ResetLayers();
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::OnCopied() {
    ResetLayers();
}

// The system holds a bare pointer, so an animator that is still registered must leave before it
// goes. After OnDisable the system pointer is already null.
Animator::~Animator() {
    if (playback_.system)
        playback_.system->Unregister(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Playback follows each state's clip pointer and next index without checking them, so it
    // relies on a linked controller. A refused one leaves the animator with none.
    if (controller && !controller->linked) {
        Log::Error("[Animator] controller '" + controller->name + "' is not linked; ignored");
        controller = nullptr;
    }
    controller_ = std::move(controller);
    ResetLayers();
}

void Animator::ResetLayers() {
    // At least one layer exists even without a controller, so Advance can look at layer 0. Raising
    // the serial makes a step that is under way stop, because its layer data has just been
    // replaced.
    playback_.layers.assign(
        controller_ ? static_cast<size_t>(std::max(1, controller_->layerCount)) : 1, Layer{});
    playback_.defaultPending = true;
    ++playback_.serial;
}

void Animator::OnEnable() {
    AnimationSystem::Of(engine()).Register(*this);
}

void Animator::OnDisable() {
    if (playback_.system)
        playback_.system->Unregister(*this);
}

// ---- Playing ----------------------------------------------------------------------------------

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning("[Animator] '" + NodeName(*this) + "' has no controller to play '" +
                     std::string(stateName) + "'");
        return false;
    }
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("[Animator] '" + NodeName(*this) + "' has no layer " + std::to_string(layer));
        return false;
    }
    const int index = controller_->FindState(stateName);
    if (index < 0) {
        Log::Warning("[Animator] '" + controller_->name + "' on '" + NodeName(*this) +
                     "' has no state '" + std::string(stateName) + "'");
        return false;
    }
    // Keep the clip alive even if a receiver swaps the controller while events are raised.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimationClip& clip = *keep->states[index].clip;

    // NaN, infinite and negative start times all become the start of the clip.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0)
        normalizedTime = 0;
    Layer fresh;
    fresh.state = index;
    // A start time of 2.25 on a looping 2 s clip means two loops done and 0.5 s into the third. A
    // clip that does not loop is held at its end, 2 s.
    if (clip.loop) {
        const float whole = std::floor(normalizedTime);
        fresh.loops = static_cast<int>(std::min(whole, 1e6f));
        fresh.time = (normalizedTime - whole) * clip.length;
    } else {
        fresh.time = std::min(normalizedTime, 1.0f) * clip.length;
    }
    // Stored before events are raised, so a receiver that asks already sees the new state.
    playback_.layers[layer] = fresh;
    if (layer == 0)
        playback_.defaultPending = false;
    ++playback_.serial;

    // On a disabled animator the state is set but the events at its start time are not raised.
    if (isActiveAndEnabled())
        RaiseAt(clip, fresh.time);  // nothing of this is touched after
    return true;
}

// ---- Queries ----------------------------------------------------------------------------------

const Animator::Layer* Animator::GetLayer(int layer) const {
    // A layer that has not entered a state also gives null, so the queries below need just one
    // check.
    if (!controller_ || layer < 0 || layer >= layerCount())
        return nullptr;
    const Layer& l = playback_.layers[layer];
    return l.state >= 0 ? &l : nullptr;
}

const AnimatorState* Animator::GetCurrentState(int layer) const {
    const Layer* l = GetLayer(layer);
    return l ? &controller_->states[l->state] : nullptr;
}

const AnimationClip* Animator::GetCurrentClip(int layer) const {
    const AnimatorState* s = GetCurrentState(layer);
    return s ? s->clip.get() : nullptr;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
    const AnimatorState* s = GetCurrentState(layer);
    return s && s->name == stateName;
}

float Animator::GetNormalizedTime(int layer) const {
    const Layer* l = GetLayer(layer);
    if (!l)
        return 0;
    const AnimationClip& clip = *controller_->states[l->state].clip;
    // Whole loops plus the fraction of the current one: 2 loops and 0.5 s into a 2 s clip give
    // 2.25.
    return static_cast<float>(l->loops) + l->time / clip.length;
}

float Animator::GetTime(int layer) const {
    const Layer* l = GetLayer(layer);
    return l ? l->time : 0.0f;
}

PlayingClips Animator::GetCurrentClips(int layer) const {
    PlayingClips out;
    const Layer* l = GetLayer(layer);
    if (!l)
        return out;
    float weight = 1.0f;
    // The current clip gains weight as the ended one loses it: 0.05 s into a 0.2 s fade they weigh
    // 0.25 and 0.75. With no fade time the ended clip is still listed, at weight 0, until the next
    // step.
    if (l->fadeState >= 0 && l->fadeDuration > 0)
        weight = std::clamp(l->fadeElapsed / l->fadeDuration, 0.0f, 1.0f);
    out.items_[out.count_++] = {controller_->states[l->state].clip.get(), weight, l->time};
    if (l->fadeState >= 0)
        out.items_[out.count_++] = {controller_->states[l->fadeState].clip.get(), 1.0f - weight,
                                    l->fadeTime};
    return out;
}

// ---- Stepping ---------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    // Written as a negated comparison so that a NaN time step is refused along with negative ones.
    if (!controller_ || !(deltaTime >= 0))
        return;
    // Receivers may swap the controller during the step; this copy keeps the states and clips in
    // use alive until it ends.
    const std::shared_ptr<const AnimatorController> keep = controller_;

    // The default state starts on the first step rather than on enabling, and is tried once. A
    // state already playing on layer 0 takes its place.
    if (playback_.defaultPending) {
        playback_.defaultPending = false;
        if (playback_.layers[0].state < 0 && !keep->defaultState.empty()) {
            Layer fresh;
            fresh.state = keep->FindState(keep->defaultState);
            if (fresh.state >= 0) {
                playback_.layers[0] = fresh;
                ++playback_.serial;
                const uint32_t entered = playback_.serial;
                if (RaiseAt(*keep->states[fresh.state].clip, 0) == Outcome::Destroyed)
                    return;
                // A receiver has started something else or reset the layers, so the rest of this
                // step is dropped.
                if (playback_.serial != entered)
                    return;
            }
        }
    }

    glm::vec3 root(0.0f);
    for (size_t i = 0; i < playback_.layers.size(); ++i) {
        // Only layer 0 feeds root motion, so further layers cannot move the node a second time.
        // After Destroyed no member may be touched; after Interrupted the later layers miss this
        // step, but motion gathered so far is still applied.
        const Outcome o = AdvanceLayer(i, deltaTime, i == 0 ? &root : nullptr);
        if (o == Outcome::Destroyed)
            return;
        if (o == Outcome::Interrupted)
            break;
    }
    if (applyRootMotion && (root.x != 0 || root.y != 0 || root.z != 0))
        MoveRoot(root);
}

Animator::Outcome Animator::AdvanceLayer(size_t index, float deltaTime, glm::vec3* rootMotion) {
    // This reference stays valid through a controller swap only because Advance holds its own
    // share.
    const AnimatorController& ctrl = *controller_;
    const float animatorSpeed = speed > 0 ? speed : 0.0f;
    Layer* l = &playback_.layers[index];

    // An ended clip blends out over its fade, and is reported at least until this step.
    if (l->fadeState >= 0) {
        l->fadeElapsed += deltaTime * animatorSpeed;
        if (l->fadeElapsed >= l->fadeDuration)
            l->fadeState = -1;
    }
    if (l->state < 0)
        return Outcome::Continue;

    double remaining = deltaTime;  // frame seconds still to play
    int wraps = 0;
    int follows = 0;
    // Each pass plays up to the clip's end or to the end of the step. A 1 s loop at 0.9 s, stepped
    // by 0.25 s at rate 1, first uses 0.1 s to reach its end, then plays the remaining 0.15 s from
    // the start.
    while (remaining > 0) {
        const AnimatorState& state = ctrl.states[l->state];
        const AnimationClip& clip = *state.clip;
        const float rate = animatorSpeed * state.speed;
        if (!(rate > 0))
            break;

        const float from = l->time;
        const double wanted = from + remaining * rate;
        const bool reachesEnd = wanted >= clip.length;
        const float to = reachesEnd ? clip.length : static_cast<float>(wanted);
        remaining = reachesEnd ? remaining - (clip.length - from) / rate : 0.0;
        l->time = to;
        // Adding the difference for each piece keeps the motion continuous over a wrap, where the
        // clip's own displacement jumps back to its start.
        if (rootMotion)
            *rootMotion += clip.RootMotionAt(to) - clip.RootMotionAt(from);

        if (Outcome o = RaiseBetween(clip, from, to); o != Outcome::Continue)
            return o;
        l = &playback_.layers[index];
        if (!reachesEnd)
            break;

        if (clip.loop) {
            // The clip then stands at its end and wraps on a later step.
            if (++wraps > kMaxWrapsPerStep)
                break;
            ++l->loops;
            l->time = 0;
            // RaiseBetween leaves out its start time, so events on frame 0 have to be raised here
            // on every wrap.
            if (Outcome o = RaiseAt(clip, 0); o != Outcome::Continue)
                return o;
            l = &playback_.layers[index];
            continue;
        }
        if (state.nextIndex < 0 || ++follows > kMaxFollowsPerStep)
            break;  // hold the last pose

        l->fadeState = l->state;
        l->fadeTime = clip.length;
        // Time left over after the clip's end already counts towards the blend. The fade runs at
        // the animator's speed and ignores the state's own.
        l->fadeElapsed = static_cast<float>(remaining) * animatorSpeed;
        l->fadeDuration = state.fade;
        l->state = state.nextIndex;
        l->time = 0;
        l->loops = 0;
        // Raised before the events below, so that Notify compares against the new state's serial
        // and does not take this change for an interruption.
        ++playback_.serial;
        if (Outcome o = RaiseAt(*ctrl.states[l->state].clip, 0); o != Outcome::Continue)
            return o;
        l = &playback_.layers[index];
    }
    return Outcome::Continue;
}

// Covers times after `from` up to and including `to`. An event at 0.4 s thus fires in the step
// from 0.3 to 0.4 and not again in the one from 0.4 to 0.5. Stopping at the first later event
// relies on the sorted order.
Animator::Outcome Animator::RaiseBetween(const AnimationClip& clip, float from, float to) {
    for (const AnimationEventKey& e : clip.events) {
        const float t = clip.FrameTime(e.frame);
        if (t > to)
            break;
        if (t <= from)
            continue;
        if (Outcome o = Notify(e.id); o != Outcome::Continue)
            return o;
    }
    return Outcome::Continue;
}

Animator::Outcome Animator::RaiseAt(const AnimationClip& clip, float at) {
    for (const AnimationEventKey& e : clip.events) {
        const float t = clip.FrameTime(e.frame);
        if (t > at)
            break;
        // The tolerance is on the early side only: an event rounded to just before the start would
        // otherwise be lost, while one just after it is picked up by the next RaiseBetween.
        if (t < at - kStartEpsilon)
            continue;
        if (Outcome o = Notify(e.id); o != Outcome::Continue)
            return o;
    }
    return Outcome::Continue;
}

Animator::Outcome Animator::Notify(const std::string& id) {
    // This reference turns null if a receiver destroys the animator, which is the one thing that
    // can be checked without touching members.
    const Ref<Animator> self(this);
    const uint32_t serial = playback_.serial;
    Node* n = node();
    // Index loop: a receiver may add components to the node.
    for (size_t i = 0; i < n->components().size(); ++i) {
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(n->components()[i].get());
        if (!receiver)
            continue;
        receiver->OnAnimationEvent(id);
        if (!self)
            return Outcome::Destroyed;
    }
    // Compared after the loop, so every receiver on the node hears the event even if an earlier
    // one started another state.
    return playback_.serial == serial ? Outcome::Continue : Outcome::Interrupted;
}

void Animator::MoveRoot(const glm::vec3& localDelta) {
    Node* n = node();
    // Turns side, up and forward into world axes: on a node turned 90 degrees about y, 1.6 forward
    // becomes 1.6 along world x.
    const glm::vec3 world = n->rotation() * localDelta;
    for (const auto& c : n->components()) {
        if (auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get())) {
            // The first receiver takes the whole displacement and the node is not moved here, so
            // the motion is not applied twice. The quaternion is the identity, as clips carry no
            // root rotation.
            receiver->ApplyRootMotion(world, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            return;
        }
    }
    n->Translate(world);
}

}  // namespace sf
