/*
 * Plays the cover's closing and opening animations and reports when each has finished. Awake hooks
 * the first and last frames of both clips: the first starts the sound, the last runs the callback
 * that Cover or Uncover stored beforehand. Without an animation event controller no frame event
 * can arrive, so both run their callback before returning. The touch mask's active flag doubles as
 * the record that the cover is in use.
 */
#include "presentation/SceneTransitionEffector.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/AnimationEventController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kIdle = "idle";
constexpr const char* kClosing = "idle_to_transition";
constexpr const char* kClosed = "transition_idle";
constexpr const char* kOpening = "transition_idle_to_finish";

void SetActive(const sf::Ref<sf::Node>& node, bool active) {
    if (sf::Node* n = node.get())
        n->SetActive(active);
}

void Play(const sf::Ref<sf::AudioSource>& source) {
    if (sf::AudioSource* s = source.get())
        s->Play();
}

using Callback = SceneTransitionEffector::Callback;

/// Calls the callback kept in `slot` without copying it: a copy of a capturing callback takes
/// heap memory, and the cover opens as a match starts. The callback may ask for the cover again
/// and so replace itself, so it is moved out while it runs and put back unless replaced.
void CallKept(const sf::Ref<SceneTransitionEffector>& self,
              Callback SceneTransitionEffector::Callbacks::*slot) {
    SceneTransitionEffector* effector = self.get();
    if (!effector)
        return;
    Callback call = std::exchange(effector->callbacks.*slot, nullptr);
    if (!call)
        return;
    call();
    // The callback may have destroyed the effector, so it is looked up afresh instead of through
    // `effector`.
    if (SceneTransitionEffector* alive = self.get(); alive && !(alive->callbacks.*slot))
        alive->callbacks.*slot = std::move(call);
}
}  // namespace

void SceneTransitionEffector::Awake() {
    if (Brindle::AnimationEventController* events = aec.get()) {
        // The lambdas stay with the controller and are not removed here, so they hold a reference
        // they can test instead of a bare `this`.
        const sf::Ref<SceneTransitionEffector> self(this);
        events->RegisterStartEvent(kClosing, [self] {
            if (self)
                Play(self->sfx_cover);
        });
        events->RegisterLastEvent(kClosing, [self] {
            if (!self)
                return;
            // Cover hid the label; it comes back only once the screen is closed, and only if that
            // request asked for it.
            if (sf::ui::Text* label = self->textLoading.get())
                label->node()->SetActive(self->isShowLoading);
            CallKept(self, &SceneTransitionEffector::Callbacks::onCovered);
        });
        events->RegisterStartEvent(kClosed, [] {});
        events->RegisterStartEvent(kOpening, [self] {
            if (self)
                Play(self->sfx_uncover);
        });
        events->RegisterLastEvent(kOpening, [self] {
            if (!self)
                return;
            CallKept(self, &SceneTransitionEffector::Callbacks::onUncovered);
            // The callback may have destroyed the effector, so it is tested again before its nodes
            // are touched.
            if (!self)
                return;
            SetActive(self->backTouchMask, false);
            SetActive(self->baseObject, false);
        });
    }
    isShowLoading = false;
    if (Brindle::AnimationEventController* events = aec.get())
        events->Play(kIdle, 0);
    SetActive(backTouchMask, false);
    SetActive(baseObject, false);
}

void SceneTransitionEffector::Cover(Callback onCover, bool showLoading) {
    SetActive(backTouchMask, true);
    SetActive(baseObject, true);
    // The callback must be stored before the clip plays, because the clip's last frame picks it up
    // from here.
    callbacks.onCovered = std::move(onCover);
    isShowLoading = showLoading;
    if (sf::ui::Text* label = textLoading.get())
        label->node()->SetActive(false);
    SetProgress(0.0f);
    progress = 0.0f;
    if (Brindle::AnimationEventController* events = aec.get()) {
        events->Play(kClosing, 0);
    } else {
        // The label stays hidden on this path, as only the closing clip's last frame shows it.
        CallKept(sf::Ref<SceneTransitionEffector>(this),
                 &SceneTransitionEffector::Callbacks::onCovered);
    }
}

bool SceneTransitionEffector::IsCovering() const {
    // Cover switches the mask on and the end of opening switches it off; with no mask bound the
    // answer is false throughout.
    const sf::Node* mask = backTouchMask.get();
    return mask && mask->activeSelf();
}

void SceneTransitionEffector::Uncover(Callback onUncover) {
    SetActive(baseObject, true);
    callbacks.onUncovered = std::move(onUncover);
    if (Brindle::AnimationEventController* events = aec.get()) {
        events->Play(kOpening, 0);
        return;
    }
    const sf::Ref<SceneTransitionEffector> self(this);
    CallKept(self, &SceneTransitionEffector::Callbacks::onUncovered);
    if (!self)
        return;
    SetActive(backTouchMask, false);
    SetActive(baseObject, false);
}

void SceneTransitionEffector::SetProgress(float /*progress*/) {
    sf::Random& random = engine().random();
    // Two draws make the step: first its upper bound, then a value up to that bound, which favours
    // small steps. From 42.0, a bound of 2.0 and a draw of 1.5 give 43.5, shown as 43. The clamp
    // at 99 leaves 100 to CompletedLoading.
    const float bound = random.Range(0.5f, 3.5f);
    progress = std::clamp(progress + random.Range(0.0f, bound), 0.0f, 99.0f);
    SetLabel(static_cast<int>(progress));
}

void SceneTransitionEffector::CompletedLoading() {
    // Only the text changes; `progress` keeps its value of at most 99.
    SetLabel(100);
}

void SceneTransitionEffector::SetLabel(int percent) {
    if (sf::ui::Text* label = textLoading.get())
        label->text = "Loading " + std::to_string(percent) + "%";
}
