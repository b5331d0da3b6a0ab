/*
 * Plays the reward box as a chain of animator states, each started by the last-frame event of the
 * one before: "idle_to_spawn", "spawn_idle", then "open". Awake registers the links of that chain,
 * Open starts it, and the end of "open" reaches Opened, which runs the caller's callback and
 * closes the box. MissingClipEvents checks beforehand that the animation data can carry the chain
 * to its end.
 */
#include "ui/UIBoxOpener.h"

#include <algorithm>
#include <utility>

#include "app/AudioClipNames.h"
#include "app/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Node.h"
#include "ui/BackKey.h"

namespace {

void PlayEffect(const char* name) {
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(AudioManager::SoundType::Effect, name, 1);
}

}  // namespace

void UIBoxOpener::Awake() {
    Brindle::AnimationEventController* aec = boxAEC.get();
    if (!aec)
        return;
    // Registrations fail quietly when the clips lack their events; the box then never reports
    // that it opened (content validation of the box template guards against that).
    const sf::Ref<UIBoxOpener> self(this);
    // "open" gets two callbacks: its first frame plays the sound, its last frame reports the box
    // as opened.
    aec->RegisterStartEvent("open", [] { PlayEffect(AudioClipNames::UI_BOX_OPEN); });
    aec->RegisterLastEvent("open", [self] {
        if (self)
            self->Opened();
    });
    aec->RegisterLastEvent("idle_to_spawn", [self] {
        if (self && self->boxAEC)
            self->boxAEC->Play("spawn_idle", 0);
    });
    aec->RegisterLastEvent("spawn_idle", [self] {
        if (self && self->boxAEC)
            self->boxAEC->Play("open", 0);
    });
    aec->RegisterEvent("idle_to_spawn22", [] { PlayEffect(AudioClipNames::UI_BOX_DROP); });
}

void UIBoxOpener::Open(std::function<void()> opened) {
    UIBaseOf::Open(opened);
    // Moved only after the base class has been given the same function, which would otherwise
    // receive an empty one.
    opening.onOpened = std::move(opened);
    // The first activation runs the creation step, which registers the callbacks.
    node()->SetActive(true);
    // A box is never closed before it has paid: the back key waits.
    BackKey::Does(*this, nullptr);
    if (boxAEC)
        boxAEC->Play("idle_to_spawn", 0);
}

void UIBoxOpener::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    // Back to "idle" while the node is still active, before it is hidden.
    if (boxAEC)
        boxAEC->Play("idle", 0);
    node()->SetActive(false);
    opening.onOpened = nullptr;
}

void UIBoxOpener::Opened() {
    // Taken out first: the callback may open the box again, and Close clears it.
    std::function<void()> call = std::exchange(opening.onOpened, nullptr);
    if (call)
        call();
    Close();
}

// Returns the first lack found, not a list. The checks go from the controller to the states, then
// to the events, since the later ones read what the earlier ones have established.
std::string UIBoxOpener::MissingClipEvents() const {
    const Brindle::AnimationEventController* aec = boxAEC.get();
    const sf::Animator* animator = aec ? aec->animator.get() : nullptr;
    if (!aec)
        return "the box opener needs the box's AnimationEventController";
    if (!animator || !animator->controller())
        return "the box's AnimationEventController needs an Animator with a controller";
    const sf::AnimatorController& controller = *animator->controller();
    for (const char* state : {"idle", "idle_to_spawn", "spawn_idle", "open"})
        if (controller.FindState(state) < 0)
            return std::string("the box's animator has no state '") + state + "'";
    // Each event the sequence waits for: registered on the controller and raised by the clip.
    const auto raised = [&](const std::string& clipName, const std::string& id, int frame) {
        // The clip must raise an event with the same id on the same frame; a match on only one of
        // the two does not count.
        const sf::AnimationClip* clip = controller.FindClip(clipName);
        return clip && std::any_of(clip->events.begin(), clip->events.end(),
                                   [&](const auto& k) { return k.id == id && k.frame == frame; });
    };
    const auto onFrame = [&](const std::string& clipName, bool last) -> std::string {
        // A clip may have several records, so one without a fitting event does not end the search.
        for (const auto& record : aec->animationEvents) {
            if (!record.clip || record.clip->name != clipName)
                continue;
            const int frame =
                last ? Brindle::AnimationEventController::LastFrameIndex(*record.clip) : 0;
            for (const auto& e : record.keyframeEvents)
                if (e.eventKeyframe == frame && e.HasEvent() && raised(clipName, e.ID, frame))
                    return {};
        }
        return std::string("the box's clip '") + clipName + "' has no event on its " +
               (last ? "last" : "first") + " frame, which the box opener waits for";
    };
    // The flag picks the frame: false the first, true the last. "open" is checked for both, the
    // other two clips only for the last.
    for (const auto& [clip, last] :
         {std::pair{"open", false}, std::pair{"open", true}, std::pair{"idle_to_spawn", true},
          std::pair{"spawn_idle", true}})
        if (std::string missing = onFrame(clip, last); !missing.empty())
            return missing;
    // The drop sound's event is looked up by its key name in any record, whatever its clip or
    // frame.
    const bool drop =
        std::any_of(aec->animationEvents.begin(), aec->animationEvents.end(), [](const auto& r) {
            return std::any_of(r.keyframeEvents.begin(), r.keyframeEvents.end(),
                               [](const auto& e) { return e.keyName == "idle_to_spawn22"; });
        });
    if (!drop)
        return "the box's animation has no event 'idle_to_spawn22' for the drop sound";
    return {};
}
