#include "presentation/RunnerPoses.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTau = 6.28318531f;
constexpr float kPi = 3.14159265f;
/// Lift that keeps a body lying on the ground from sinking into it, metres.
constexpr float kLyingLift = 0.16f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// 0 before `a`, 1 after `b`, a smooth rise between.
float Smooth(float a, float b, float u) {
    const float t = Clamp01((u - a) / (b - a));
    return t * t * (3.0f - 2.0f * t);
}

/// Up between `a` and `b`, down between `c` and `d`.
float Window(float a, float b, float c, float d, float u) {
    return Smooth(a, b, u) * (1.0f - Smooth(c, d, u));
}

RunnerPose Idle(float phase) {
    RunnerPose p;
    const float b = std::sin(phase);
    p.spine = {1.5f * b, 0.0f, 0.0f};
    p.head = {-1.5f * b, 6.0f * std::sin(phase * 0.5f), 0.0f};
    p.armL = p.armR = {0.0f, 0.0f, 5.0f + 2.0f * b};
    return p;
}

RunnerPose Run(float phase) {
    RunnerPose p;
    const float s = std::sin(phase);
    // Right foot forward at a quarter of the loop, left at three quarters (the footfalls).
    p.legR = {-38.0f * s, 0.0f, 0.0f};
    p.legL = {38.0f * s, 0.0f, 0.0f};
    p.armR = {45.0f * s - 10.0f, 0.0f, 8.0f};
    p.armL = {-45.0f * s - 10.0f, 0.0f, 8.0f};
    p.spine = {6.0f, -10.0f * s, 0.0f};
    p.body = {8.0f, 0.0f, 0.0f};
    p.head = {-8.0f, 0.0f, 0.0f};
    // Lowest with the legs spread, so the feet stay near the ground.
    p.bodyOffset = {0.0f, 0.02f - 0.1f * std::abs(s), 0.0f};
    return p;
}

RunnerPose Landing(float u) {
    // Lands crouched with one hand down, holds, then rises.
    RunnerPose p;
    const float crouch = 1.0f - Smooth(0.5f, 0.85f, u);
    const float impact = 1.0f - Smooth(0.0f, 0.1f, u);
    p.bodyOffset = {0.0f, -0.28f * crouch - 0.06f * impact, 0.0f};
    p.spine = {30.0f * crouch, 0.0f, 0.0f};
    p.head = {-18.0f * crouch, 0.0f, 0.0f};
    p.legL = {-25.0f * crouch, 0.0f, 18.0f * crouch};
    p.legR = {-10.0f * crouch, 0.0f, 18.0f * crouch};
    p.armR = {-25.0f * crouch, 0.0f, 10.0f * crouch};
    p.armL = {20.0f * crouch, 0.0f, 45.0f * crouch};
    return p;
}

RunnerPose Lying(float amount) {
    RunnerPose p;
    p.body = {88.0f * amount, 0.0f, 0.0f};
    p.bodyOffset = {0.0f, kLyingLift * amount, 0.0f};
    return p;
}

RunnerPose Standup(float u) {
    const float down = 1.0f - Smooth(0.05f, 0.8f, u);
    RunnerPose p = Lying(down);
    // Arms under the chest push the body up; one knee comes forward.
    p.armL = p.armR = {-80.0f * down, 0.0f, 10.0f * down};
    p.legL = {-20.0f * down, 0.0f, 0.0f};
    p.head = {-25.0f * down, 0.0f, 0.0f};
    return p;
}

RunnerPose Fall(float u) {
    const float k = Smooth(0.0f, 0.35f, u);
    RunnerPose p = Lying(k * k);
    // A small bounce when the body hits the ground.
    p.body.x -= 5.0f * std::sin(kPi * Clamp01((u - 0.35f) / 0.15f));
    const float reach = Smooth(0.0f, 0.2f, u);
    p.armL = p.armR = {-150.0f * reach + 40.0f * Smooth(0.35f, 0.6f, u), 0.0f, 15.0f * reach};
    p.legL = {15.0f * reach, 0.0f, 0.0f};
    p.legR = {25.0f * reach, 0.0f, 0.0f};
    p.head = {-20.0f * reach, 0.0f, 0.0f};
    return p;
}

RunnerPose Attack(float u) {
    // Wind up, shove with both arms through the hit window, recover.
    RunnerPose p;
    const float wind = Window(0.0f, 0.22f, 0.22f, 0.32f, u);
    const float thrust = Window(0.22f, 0.32f, 0.6f, 0.95f, u);
    p.armL = p.armR = {35.0f * wind - 85.0f * thrust, 0.0f, -8.0f * thrust};
    p.spine = {-8.0f * wind + 22.0f * thrust, 15.0f * wind - 10.0f * thrust, 0.0f};
    p.body = {10.0f * thrust, 0.0f, 0.0f};
    p.head = {-12.0f * thrust, 0.0f, 0.0f};
    p.legL = {-25.0f * thrust, 0.0f, 0.0f};
    p.legR = {25.0f * thrust, 0.0f, 0.0f};
    return p;
}

RunnerPose Death(int kind, float u) {
    // Topples with gathering speed, bounces once and stays down.
    const float s = Smooth(0.0f, 0.4f, u);
    const float k = s * s;
    const float bounce = 6.0f * std::sin(kPi * Clamp01((u - 0.4f) / 0.12f));
    RunnerPose p;
    switch (kind) {
        case 1:  // face down, blown forwards
            p = Lying(k);
            p.body.x -= bounce;
            p.armL = p.armR = {-160.0f * k, 0.0f, 20.0f * k};
            p.legL = p.legR = {0.0f, 0.0f, 10.0f * k};
            break;
        case 2:  // on the back
            p.body = {-88.0f * k + bounce, 0.0f, 0.0f};
            p.bodyOffset = {0.0f, kLyingLift * k, 0.0f};
            p.armL = p.armR = {0.0f, 0.0f, 80.0f * k};
            p.legL = {-20.0f * k, 0.0f, 8.0f * k};
            p.legR = {-5.0f * k, 0.0f, 8.0f * k};
            p.head = {-15.0f * k, 0.0f, 0.0f};
            break;
        default:  // over to the right side
            p.body = {0.0f, 0.0f, -88.0f * k + bounce};
            p.bodyOffset = {0.0f, 0.25f * k, 0.0f};
            p.armL = {-30.0f * k, 0.0f, 60.0f * k};
            p.armR = {-60.0f * k, 0.0f, 0.0f};
            p.legL = {-30.0f * k, 0.0f, 0.0f};
            break;
    }
    return p;
}

RunnerPose Dance(int kind, float phase, float u) {
    RunnerPose p;
    const float s = std::sin(phase);
    switch (kind) {
        case 1:  // arms waving overhead, hopping
            p.armL = {0.0f, 0.0f, 150.0f + 20.0f * s};
            p.armR = {0.0f, 0.0f, 150.0f - 20.0f * s};
            p.bodyOffset = {0.0f, 0.1f * std::max(0.0f, std::sin(2.0f * phase)), 0.0f};
            p.spine = {0.0f, 12.0f * s, 0.0f};
            p.head = {0.0f, 0.0f, 8.0f * s};
            break;
        case 2:  // fists pumping in turn, knees kicking
            p.armR = {-90.0f - 80.0f * (0.5f + 0.5f * s), 0.0f, 10.0f};
            p.armL = {-90.0f - 80.0f * (0.5f - 0.5f * s), 0.0f, 10.0f};
            p.legL = {-30.0f * std::max(0.0f, s), 0.0f, 0.0f};
            p.legR = {-30.0f * std::max(0.0f, -s), 0.0f, 0.0f};
            p.bodyOffset = {0.0f, 0.05f * std::abs(s), 0.0f};
            p.spine = {-6.0f, 0.0f, 0.0f};
            break;
        default:  // a spin with the arms out
            p.body = {0.0f, 360.0f * u, 0.0f};
            p.armL = p.armR = {0.0f, 0.0f, 85.0f};
            p.bodyOffset = {0.0f, 0.04f * std::abs(std::sin(2.0f * phase)), 0.0f};
            p.head = {-10.0f, 0.0f, 0.0f};
            break;
    }
    return p;
}

RunnerPose Throw(float u) {
    // The right arm winds up over the shoulder and whips forwards at the release.
    RunnerPose p;
    const float wind = Window(0.0f, 0.3f, 0.33f, 0.43f, u);
    const float release = Window(0.33f, 0.43f, 0.6f, 0.95f, u);
    p.armR = {-200.0f * wind - 70.0f * release, 0.0f, 10.0f * wind};
    p.armL = {-60.0f * wind + 20.0f * release, 0.0f, 10.0f};
    p.spine = {-8.0f * wind + 15.0f * release, -25.0f * wind + 20.0f * release, 0.0f};
    p.legL = {-20.0f * (wind + release), 0.0f, 0.0f};
    p.legR = {10.0f * (wind + release), 0.0f, 0.0f};
    return p;
}

RunnerPose Block(float u) {
    // Arms up in front of the face, ducking behind them.
    RunnerPose p;
    const float g = Window(0.0f, 0.15f, 0.7f, 1.0f, u);
    p.armL = p.armR = {-95.0f * g, 0.0f, -25.0f * g};
    p.spine = {10.0f * g, 0.0f, 0.0f};
    p.head = {10.0f * g, 0.0f, 0.0f};
    p.bodyOffset = {0.0f, -0.08f * g, 0.0f};
    return p;
}

RunnerPose Slide(float u) {
    // A low dash with the blade held out.
    RunnerPose p;
    const float g = Window(0.0f, 0.12f, 0.75f, 1.0f, u);
    p.body = {20.0f * g, 0.0f, 0.0f};
    p.bodyOffset = {0.0f, -0.12f * g, 0.0f};
    p.legL = {-45.0f * g, 0.0f, 0.0f};
    p.legR = {40.0f * g, 0.0f, 0.0f};
    p.armR = {-100.0f * g, 0.0f, 40.0f * g};
    p.armL = {40.0f * g, 0.0f, 15.0f * g};
    p.head = {-15.0f * g, 0.0f, 0.0f};
    return p;
}

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

}  // namespace

RunnerPose PoseFor(std::string_view family, float time, float length) {
    if (!(length > 0.0f) || !std::isfinite(time))
        return {};
    const float u = Clamp01(time / length);
    // Looping families: the phase of the current loop.
    const float loopU = time / length - std::floor(time / length);
    const float phase = kTau * loopU;
    if (family == "idle")
        return Idle(phase);
    if (family == "run")
        return Run(phase);
    if (family == "landing")
        return Landing(u);
    if (family == "standup")
        return Standup(u);
    if (family == "fall")
        return Fall(u);
    if (family == "attack")
        return Attack(u);
    if (family == "death1")
        return Death(1, u);
    if (family == "death2")
        return Death(2, u);
    if (family == "death3")
        return Death(3, u);
    if (family == "dancing1")
        return Dance(1, phase, loopU);
    if (family == "dancing2")
        return Dance(2, phase, loopU);
    if (family == "dancing3")
        return Dance(3, phase, loopU);
    if (family == "throw")
        return Throw(u);
    if (family == "block")
        return Block(u);
    if (family == "slide")
        return Slide(u);
    return {};
}

RunnerPose Blend(const RunnerPose& a, const RunnerPose& b, float t) {
    RunnerPose p;
    p.bodyOffset = Mix(a.bodyOffset, b.bodyOffset, t);
    p.body = Mix(a.body, b.body, t);
    p.spine = Mix(a.spine, b.spine, t);
    p.head = Mix(a.head, b.head, t);
    p.armL = Mix(a.armL, b.armL, t);
    p.armR = Mix(a.armR, b.armR, t);
    p.legL = Mix(a.legL, b.legL, t);
    p.legR = Mix(a.legR, b.legR, t);
    return p;
}
