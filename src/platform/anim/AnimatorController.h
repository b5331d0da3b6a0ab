#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace sf {

/// A playable state: a clip with a speed, and optionally the state that follows when a
/// non-looping clip has played to its end.
struct AnimatorState {
    static constexpr float kMaxSpeed = 100.0f;  ///< loads refuse faster states
    static constexpr float kMaxFade = 60.0f;    ///< seconds; loads refuse longer fades

    std::string name;
    std::string clipName;  ///< the clip's name; resolved to `clip` by Link when set
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;  ///< multiplier on the animator's speed; >= 0
    std::string next;    ///< follow-on state entered at the clip's end; empty = hold the last pose
    float fade = 0.0f;   ///< seconds the ended clip keeps blending out after `next` starts
    int nextIndex = -1;  ///< `next` resolved by Link
};

/// The states and clips one kind of animated object plays (a runner, the dragon, the cover).
/// Loaded once and shared read-only by every animator that uses it.
struct AnimatorController {
    std::string name;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;  ///< entered on the first step when nothing was played; may be empty
    int layerCount = 1;        ///< layers an animator of this controller has; >= 1
    bool linked = false;       ///< Link succeeded; animators refuse unlinked controllers

    /// Index of the state with that name, or -1.
    int FindState(std::string_view stateName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    std::shared_ptr<const AnimationClip> FindClipShared(std::string_view clipName) const;

    /// Resolves clip names and follow-on states and checks them; returns false with a reason in
    /// `error` when a state has no clip or names a clip or state that does not exist.
    bool Link(std::string& error);
};

}  // namespace sf
