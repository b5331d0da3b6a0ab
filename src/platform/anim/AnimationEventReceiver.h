#pragma once
#include <string>

namespace sf {

/// Implemented by a component that listens to the keyframe events of the animator on its node.
/// Called during the animation step, once per event passed, in playback order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& id) = 0;
};

}  // namespace sf
