/*
 * Looks up states and clips by name and turns the names stored in states into pointers and
 * indices. Link has to succeed before use: it walks the states, resolves each clip and follow-on
 * state through the Find methods, and sets linked as its last step. When names repeat, the first
 * entry wins.
 */
#include "platform/anim/AnimatorController.h"

namespace sf {

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName)
            return c.get();
    return nullptr;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClipShared(
    std::string_view clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName)
            return c;
    return nullptr;
}

bool AnimatorController::Link(std::string& error) {
    // Cleared first, so a failed relink leaves the controller unlinked even if it was linked
    // before.
    linked = false;
    if (layerCount < 1)
        layerCount = 1;
    for (AnimatorState& s : states) {
        // With an empty clipName, a clip assigned directly to the state is kept.
        if (!s.clipName.empty()) {
            s.clip = FindClipShared(s.clipName);
            if (!s.clip) {
                error = "state '" + s.name + "' plays unknown clip '" + s.clipName + "'";
                return false;
            }
        }
        if (!s.clip) {
            error = "state '" + s.name + "' has no clip";
            return false;
        }
        // Reset so that an index from an earlier Link cannot outlive a cleared next.
        s.nextIndex = -1;
        if (!s.next.empty()) {
            s.nextIndex = FindState(s.next);
            if (s.nextIndex < 0) {
                error = "state '" + s.name + "' is followed by unknown state '" + s.next + "'";
                return false;
            }
        }
    }
    if (!defaultState.empty() && FindState(defaultState) < 0) {
        error = "default state '" + defaultState + "' does not exist";
        return false;
    }
    linked = true;
    return true;
}

}  // namespace sf
