#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sf {

/// A named moment inside a clip, raised as an animation event when playback passes it.
struct AnimationEventKey {
    std::string id;  ///< event name handed to the receivers
    int frame = 0;   ///< frame of the clip it sits on, counted from 0
};

/// One key of the root-motion curve: the displacement of the root since the clip's start.
struct RootMotionKey {
    float t = 0;  ///< normalized clip time, 0..1
    /// Displacement in the node's facing frame, units: x to the side, y up, z forward.
    glm::vec3 position{0.0f};
};

/// An animation clip as data: timing, keyframe events and root motion. Poses are procedural;
/// the renderer picks a pose family by `pose` and drives it with the clip time.
struct AnimationClip {
    // Bounds of clip data; loads refuse values beyond them.
    static constexpr float kMaxLength = 3600.0f;     ///< seconds
    static constexpr float kMaxFrameRate = 1000.0f;  ///< frames per second
    static constexpr int kMaxFrame = 3600000;        ///< kMaxLength × kMaxFrameRate

    std::string name;
    float length = 1.0f;      ///< seconds; always > 0
    float frameRate = 30.0f;  ///< frames per second; always > 0
    bool loop = false;
    std::vector<AnimationEventKey> events;  ///< in frame order (see Normalize)
    std::vector<RootMotionKey> rootMotion;  ///< in time order; empty = the clip plays in place
    std::string pose;                       ///< pose family for the renderer; empty = `name`

    /// Seconds into the clip at which an event on `frame` sits.
    float FrameTime(int frame) const { return static_cast<float>(frame) / frameRate; }
    /// Root displacement at `seconds` into the clip (piecewise linear between keys, held
    /// beyond the first and last key).
    glm::vec3 RootMotionAt(float seconds) const;
    /// Displacement over one whole playing of the clip.
    glm::vec3 RootMotionTotal() const { return RootMotionAt(length); }
    const std::string& poseName() const { return pose.empty() ? name : pose; }
    /// Sorts events by frame (stable) and root-motion keys by time; playback relies on it.
    void Normalize();
};

}  // namespace sf
