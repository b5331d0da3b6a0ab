#pragma once

/// Moves `current` towards `target` (degrees) along the shorter arc like a critically damped
/// spring that arrives in about `smoothTime` seconds. `velocity` (degrees per second) is the
/// spring's state: the caller keeps it from one call to the next. Never overshoots.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);

/// The signed difference target − current folded into [-180, 180).
float DeltaAngle(float current, float target);
