#include "platform/rig/CameraNoise.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace sf {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Frequency ratios of the six channels: far from simple fractions, so the pattern never
// visibly repeats and the axes do not move in step.
constexpr double kRatio[6] = {1.0, 1.31, 0.87, 1.13, 0.93, 1.21};
constexpr double kOvertone = 2.17;

/// A phase in [0, 2π) for a seed and a slot.
double Phase(uint32_t seed, uint32_t slot) {
    uint64_t z = (static_cast<uint64_t>(seed) << 8 | slot) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53) * kTwoPi;
}

}  // namespace

void CameraNoise::Update() {
    if (engine().presentation())  // else nobody sees it wobble
        Advance(engine().deltaTime());
}

void CameraNoise::Advance(float deltaTime) {
    clock += static_cast<double>(deltaTime) * frequencyGain;
}

float CameraNoise::Channel(int i) const {
    const double t = clock * frequency * kRatio[i] * kTwoPi;
    const double a = std::sin(t + Phase(seed, 2 * i));
    const double b = std::sin(t * kOvertone + Phase(seed, 2 * i + 1));
    return static_cast<float>(0.65 * a + 0.35 * b);
}

glm::vec3 CameraNoise::PositionOffset() const {
    if (amplitudeGain == 0.0f)
        return glm::vec3(0.0f);
    return amplitudeGain * positionAmplitude * glm::vec3(Channel(0), Channel(1), Channel(2));
}

glm::quat CameraNoise::RotationOffset() const {
    if (amplitudeGain == 0.0f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 degrees =
        amplitudeGain * rotationAmplitude * glm::vec3(Channel(3), Channel(4), Channel(5));
    return glm::quat(glm::radians(degrees));
}

}  // namespace sf
