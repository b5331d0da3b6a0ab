#pragma once
#include <string_view>

#include <glm/vec3.hpp>

/// A runner's pose: turns of its joints away from the rest pose and the lift of the whole body.
///
/// Joint turns are Euler degrees (x pitch, y yaw, z roll) about the joint. Sign conventions:
/// a positive pitch swings a hanging limb backwards (its end towards -z) and leans the body or
/// the spine forwards; a positive roll lifts an arm outwards (each side mirrored), and turns
/// the body over to its left side (so -90 lies it on its right). The body turns about the feet.
struct RunnerPose {
    glm::vec3 bodyOffset{0.0f};  ///< metres, in the model's frame (y up)
    glm::vec3 body{0.0f};
    glm::vec3 spine{0.0f};
    glm::vec3 head{0.0f};
    glm::vec3 armL{0.0f};
    glm::vec3 armR{0.0f};
    glm::vec3 legL{0.0f};
    glm::vec3 legR{0.0f};
};

/// The pose of a clip family (the runner clips: "idle", "run", "landing", "standup", "fall",
/// "attack", "death1".."death3", "dancing1".."dancing3", "throw", "block", "slide") at `time`
/// seconds into a clip of `length` seconds. Looping families repeat every `length`. Unknown
/// families give the rest pose.
RunnerPose PoseFor(std::string_view family, float time, float length);

/// Linear mix: `t` 0 gives `a`, 1 gives `b`.
RunnerPose Blend(const RunnerPose& a, const RunnerPose& b, float t);
