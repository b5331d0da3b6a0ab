#pragma once
#include <glm/vec2.hpp>

#include "platform/input/InputEvent.h"
#include "platform/input/ScreenRect.h"

namespace sf {

struct FloatingJoystickSettings {
    /// How far the knob travels from the base, pixels; a drag this long is full deflection.
    float radius = 100.0f;
    /// Where a press may start the joystick; an empty rectangle means anywhere.
    ScreenRect region;
    /// Deflections shorter than this share of the radius read 0 (0..1).
    float deadZone = 0.0f;
    /// Turn each non-zero axis value into -1 or 1.
    bool snapHorizontal = false;
    bool snapVertical = false;
    /// Where the base rests while nobody holds it, pixels (the HUD may show it there).
    glm::vec2 restPosition{0.0f};
};

/// The model of a floating touch joystick: it appears where a finger lands inside its region,
/// its knob follows the drag clamped to the radius, and it returns to zero on release. One
/// pointer drives it at a time. Values run from -1 to 1; up on the screen is positive vertical.
/// Nothing is drawn here: the HUD draws the base at center() and the knob at handlePosition().
class FloatingJoystick {
public:
    explicit FloatingJoystick(FloatingJoystickSettings settings = {});

    /// Routes a pointer event; returns whether the joystick used it.
    bool HandlePointer(const PointerEvent& event);
    /// Takes the pointer if free and inside the region; returns whether it did.
    bool OnPointerDown(int pointerId, glm::vec2 position);
    void OnDrag(int pointerId, glm::vec2 position);
    void OnPointerUp(int pointerId);
    /// Lets go whatever holds it (the HUD hides, the match ends).
    void Release();

    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    /// (Horizontal, Vertical).
    glm::vec2 Direction() const { return value_; }
    bool held() const { return held_; }
    /// The pointer driving it; meaningful while held.
    int pointerId() const { return pointerId_; }
    /// The base: where the press landed while held, the rest position otherwise.
    glm::vec2 center() const { return held() ? center_ : settings_.restPosition; }
    /// The knob, pixels: the base plus the clamped drag.
    glm::vec2 handlePosition() const { return center() + handleOffset_; }
    /// The knob's offset from the base, pixels, at most the radius long.
    glm::vec2 handleOffset() const { return handleOffset_; }

    const FloatingJoystickSettings& settings() const { return settings_; }
    /// Takes effect from the next drag.
    void SetSettings(const FloatingJoystickSettings& settings);
    void SetRadius(float radius);
    void SetRegion(const ScreenRect& region) { settings_.region = region; }

private:
    void Follow(glm::vec2 position);

    FloatingJoystickSettings settings_;
    bool held_ = false;
    int pointerId_ = 0;
    glm::vec2 center_{0.0f};
    glm::vec2 handleOffset_{0.0f};
    glm::vec2 value_{0.0f};
};

}  // namespace sf
