#include "runners/player/AngleSmoother.h"

#include <algorithm>
#include <cmath>

float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d < -180.0f)
        d += 360.0f;
    else if (d >= 180.0f)
        d -= 360.0f;
    return d;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
    if (deltaTime <= 0.0f)
        return current;
    // Unwrap the target so the spring takes the shorter way round.
    target = current + DeltaAngle(current, target);
    smoothTime = std::max(smoothTime, 1e-4f);
    // A critically damped spring, integrated with a rational approximation of exp(-omega·dt).
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that would carry it past the target stops on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}
