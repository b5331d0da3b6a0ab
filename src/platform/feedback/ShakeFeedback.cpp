/*
 * Runs a shake's clock: Play captures through Begin, Update applies the curve, and Stop restores.
 */
#include "platform/feedback/ShakeFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace sf {

float EvaluateShakeCurve(ShakeCurve curve, float t) {
    constexpr float kPi = 3.14159265f;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case ShakeCurve::Bell:
            return std::sin(kPi * t);
        case ShakeCurve::Decay:
            return 1.0f - t;
        case ShakeCurve::Wobble:
            // At t = 0.25 the sine is -1 and the fade 0.75, giving -0.75.
            return std::sin(6.0f * kPi * t) * (1.0f - t);
    }
    return 0.0f;
}

void ShakeFeedback::Play() {
    // A replay skips Begin, which would capture already shaken values as the start.
    if (!playing) {
        if (!Begin())
            return;
        playing = true;
    }
    elapsed = 0.0f;
    Set(EvaluateShakeCurve(curve, 0.0f));
}

void ShakeFeedback::Stop() {
    if (!playing)
        return;
    playing = false;
    elapsed = 0.0f;
    applied = 0.0f;
    Restore();
}

void ShakeFeedback::Update() {
    if (!playing)
        return;
    elapsed += engine().deltaTime();
    // Tested before the division below, so a zero duration ends here.
    if (duration <= 0.0f || elapsed >= duration) {
        Stop();
        return;
    }
    Set(EvaluateShakeCurve(curve, elapsed / duration));
}

void ShakeFeedback::Set(float strength) {
    applied = strength;
    Apply(strength);
}

}  // namespace sf
