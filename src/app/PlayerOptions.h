#pragma once
#include <string>
#include <string_view>

/// The player's control and comfort options, kept in the store beside the profile (never in
/// the profile's own record) and written whenever they change.
struct PlayerOptions {
    /// The store key of the options' record.
    static constexpr const char* KEY = "option_controls";
    /// Joystick and button sizes, as scales of the layout's own size.
    static constexpr float MIN_SIZE = 0.75f;
    static constexpr float MAX_SIZE = 1.5f;

    /// The joystick on the right, the attack and skill buttons on the left.
    bool leftHanded = false;
    /// The joystick stays where it rests instead of coming to the finger.
    bool joystickFixed = false;
    float joystickSize = 1.0f;
    float buttonSize = 1.0f;
    /// No camera shake and no hit-stop.
    bool reducedMotion = false;
    /// The device buzzes when the player's runner is burnt or hit (where it can).
    bool vibration = true;

    bool operator==(const PlayerOptions&) const = default;

    /// The record's text: a compact JSON object of the fields above.
    std::string ToText() const;
    /// Reads a record's text. Missing members keep their defaults and sizes are held within
    /// MIN_SIZE..MAX_SIZE; text that is no JSON object gives the defaults, with the reason in
    /// `error`.
    static PlayerOptions FromText(std::string_view text, std::string* error = nullptr);
};
