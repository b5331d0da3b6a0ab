#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace sf {

/// The noise channel of a virtual camera: a smooth, deterministic wobble of the camera's place
/// and aim, scaled by two gains. The amplitude gain scales how far it moves, the frequency gain
/// how fast (it speeds up the noise's own clock, so changing it never jumps). At gains 0 the
/// camera is still.
class CameraNoise : public Component {
public:
    SF_COMPONENT(CameraNoise)

    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;
    /// Movement at amplitude gain 1 along the camera's right, up and forward, metres.
    glm::vec3 positionAmplitude{0.05f, 0.05f, 0.02f};
    /// Turn at amplitude gain 1 about the camera's right (pitch), up (yaw) and forward (roll),
    /// degrees.
    glm::vec3 rotationAmplitude{0.5f, 0.5f, 0.3f};
    /// Main wobbles per second at frequency gain 1.
    float frequency = 2.0f;
    /// Picks the pattern; two channels with the same seed move alike.
    uint32_t seed = 1;

    void Update() override;
    /// Runs the noise's clock on by `deltaTime` seconds at the current frequency gain.
    void Advance(float deltaTime);
    /// Puts the noise's clock back to its start, so the wobble repeats from there.
    void ResetClock() { clock = 0.0; }

    /// Offset of the camera's place in its own axes, metres.
    glm::vec3 PositionOffset() const;
    /// Turn of the camera in its own axes.
    glm::quat RotationOffset() const;

private:
    /// Channel i (0-2 place, 3-5 aim) at the noise clock's time: -1 .. 1.
    float Channel(int i) const;

    double clock = 0.0;  ///< seconds of noise time
};

}  // namespace sf
