#pragma once
#include <cstdint>

#include "platform/core/Component.h"

namespace sf {

/// How a shake's strength runs over its time, from t = 0 to 1.
enum class ShakeCurve : int32_t {
    Bell,    ///< rises from 0 to full halfway and falls back to 0
    Decay,   ///< full at once, falling to 0
    Wobble,  ///< swings to full and to minus full three times, dying away
};

/// The strength of a curve at t (0 .. 1): -1 .. 1, and 0 at t = 1.
float EvaluateShakeCurve(ShakeCurve curve, float t);

/// Base of the shake feedbacks: a short, self-ending disturbance of something the screen shows
/// (a camera's field of view, a post-processing look). Play starts it; for `duration` seconds
/// of game time each frame hands the curve's strength to Apply; when it ends, is stopped or its
/// node goes inactive, what it changed is put back as it was when it started. Playing again
/// while it runs starts the curve over from the same values.
class ShakeFeedback : public Component {
public:
    /// Seconds of game time.
    float duration = 0.3f;
    ShakeCurve curve = ShakeCurve::Bell;

    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    /// The strength applied last (0 at rest).
    float strength() const { return applied; }

    void Update() override;
    void OnDisable() override { Stop(); }

protected:
    /// Takes the values the shake changes as they are; false when there is nothing to shake.
    virtual bool Begin() = 0;
    /// Sets the values for a strength of the curve (-1 .. 1).
    virtual void Apply(float strength) = 0;
    /// Puts the values back as Begin found them.
    virtual void Restore() = 0;

private:
    void Set(float strength);

    bool playing = false;
    float elapsed = 0.0f;
    float applied = 0.0f;
};

}  // namespace sf
