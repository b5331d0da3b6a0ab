/*
 * Samples a clip's root-motion curve by linear interpolation over normalized time; Normalize must
 * have sorted the keys first, or the walk picks wrong neighbours.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace sf {

glm::vec3 AnimationClip::RootMotionAt(float seconds) const {
    if (rootMotion.empty())
        return glm::vec3(0.0f);
    const float u = seconds / length;
    if (u <= rootMotion.front().t)
        return rootMotion.front().position;
    if (u >= rootMotion.back().t)
        return rootMotion.back().position;
    // Few keys per clip: a linear walk beats a binary search here.
    for (size_t i = 1; i < rootMotion.size(); ++i) {
        const RootMotionKey& b = rootMotion[i];
        if (u > b.t)
            continue;
        // The first key at or after u ends the segment. With length 2 and keys at t 0 and 0.5, 0.5
        // seconds gives u 0.25 and f 0.5, halfway between them.
        const RootMotionKey& a = rootMotion[i - 1];
        const float span = b.t - a.t;
        const float f = span > 0 ? (u - a.t) / span : 1.0f;
        return a.position + (b.position - a.position) * f;
    }
    return rootMotion.back().position;
}

void AnimationClip::Normalize() {
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.frame < b.frame; });
    std::stable_sort(rootMotion.begin(), rootMotion.end(),
                     [](const RootMotionKey& a, const RootMotionKey& b) { return a.t < b.t; });
}

}  // namespace sf
