/*
 * Turns one pointer's drag into a stick value from -1 to 1 per axis. The press position becomes
 * the centre, and Follow derives both the handle offset and the value from the distance to it. The
 * first accepted pointer owns the stick until it is released; events from others are refused.
 */
#include "platform/input/FloatingJoystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace sf {
namespace {

// The finite test comes first because clamp would pass NaN through.
float Sanitize(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

FloatingJoystick::FloatingJoystick(FloatingJoystickSettings settings) {
    SetSettings(settings);
}

void FloatingJoystick::SetSettings(const FloatingJoystickSettings& settings) {
    settings_ = settings;
    // Replaces the raw radius just copied with a checked one.
    SetRadius(settings.radius);
    settings_.deadZone = Sanitize(settings.deadZone, 0.0f, 1.0f, 0.0f);
}

void FloatingJoystick::SetRadius(float radius) {
    // A zero radius would divide by zero; one pixel is the smallest usable travel.
    settings_.radius = Sanitize(radius, 1.0f, 1e6f, 100.0f);
}

bool FloatingJoystick::HandlePointer(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            return OnPointerDown(event.id, event.position);
        case PointerPhase::Move:
            if (!held_ || event.id != pointerId_)
                return false;
            OnDrag(event.id, event.position);
            return true;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (!held_ || event.id != pointerId_)
                return false;
            OnPointerUp(event.id);
            return true;
    }
    return false;
}

bool FloatingJoystick::OnPointerDown(int pointerId, glm::vec2 position) {
    // A second finger can't move the centre while the stick is held.
    if (held_ || !std::isfinite(position.x) || !std::isfinite(position.y))
        return false;
    if (!settings_.region.empty() && !settings_.region.Contains(position))
        return false;
    held_ = true;
    pointerId_ = pointerId;
    center_ = position;
    Follow(position);
    return true;
}

void FloatingJoystick::OnDrag(int pointerId, glm::vec2 position) {
    if (!held_ || pointerId != pointerId_)
        return;
    // A bad position keeps the last value, though HandlePointer still reports the event as
    // handled.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    Follow(position);
}

void FloatingJoystick::OnPointerUp(int pointerId) {
    if (held_ && pointerId == pointerId_)
        Release();
}

void FloatingJoystick::Release() {
    // pointerId_ keeps its old id, so every match on it must also test held_.
    held_ = false;
    handleOffset_ = glm::vec2(0.0f);
    value_ = glm::vec2(0.0f);
}

void FloatingJoystick::Follow(glm::vec2 position) {
    const float radius = settings_.radius;
    glm::vec2 offset = position - center_;
    const float length = glm::length(offset);
    // With radius 100, a drag of (300, 400) has length 500 and shrinks to (60, 80), so v becomes
    // (0.6, -0.8).
    if (length > radius)
        offset *= radius / length;
    handleOffset_ = offset;

    // Screen y grows downwards; pushing up steers forward.
    glm::vec2 v(offset.x / radius, -offset.y / radius);
    // The dead zone is a fraction of the radius, and values beyond it aren't rescaled: at 0.2 the
    // output jumps from 0 to 0.2.
    if (glm::length(v) < settings_.deadZone)
        v = glm::vec2(0.0f);
    // Snapping follows the dead zone, so small drags stay at 0, and it leaves handleOffset_ alone.
    // With both axes snapped, a diagonal gives (1, 1), longer than 1.
    if (settings_.snapHorizontal && v.x != 0)
        v.x = v.x > 0 ? 1.0f : -1.0f;
    if (settings_.snapVertical && v.y != 0)
        v.y = v.y > 0 ? 1.0f : -1.0f;
    value_ = glm::vec2(std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f));
}

}  // namespace sf
