#pragma once
#include <glm/vec2.hpp>

#include "platform/render/Canvas2D.h"

/// Where the match HUD's parts sit on the screen. The layout is made for a portrait reference
/// screen of 1080 x 1920 pixels and scaled to the real one by the smaller of the two ratios;
/// each part keeps its anchor (the top row to the top edge, the buttons to the bottom right
/// corner, the joystick's area to the bottom left, the banners to the centre), so a screen of
/// other proportions only spreads the parts apart. Rectangles are in screen units, the units
/// of the canvas and of pointer positions.
class HudLayout {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    enum class Button { None, Attack, Skill };

    explicit HudLayout(glm::vec2 screenSize);

    glm::vec2 screenSize() const { return screen; }
    /// Screen units per reference pixel.
    float scale() const { return factor; }
    /// A length of the reference screen in screen units.
    float Scaled(float referenceLength) const { return referenceLength * factor; }

    /// The button under a screen point: the round buttons answer inside their circle.
    Button HitTest(glm::vec2 point) const;
    const sf::Rect& ButtonRect(Button button) const;

    sf::Rect survivors;  ///< top left: runners alive
    sf::Rect clock;      ///< top centre: the time left
    sf::Rect lights;     ///< top right: red and green lamps
    sf::Rect gauge;      ///< under the clock: the green phase left
    sf::Rect warning;    ///< under the gauge: the red-light warning
    sf::Rect countdown;  ///< centre: "Ready", 5 .. 1, "GO!"
    sf::Rect banner;     ///< centre: the result
    sf::Rect attack;     ///< bottom right, the larger round button
    sf::Rect skill;      ///< above the attack button
    /// Where a press starts the joystick: the left of the screen below the top row, clear of
    /// the buttons.
    sf::Rect joystickArea;
    glm::vec2 joystickRest{0.0f};  ///< where the joystick's ring rests while not held
    float joystickRadius = 0.0f;   ///< the knob's travel
    float knobRadius = 0.0f;

private:
    /// A reference rectangle placed by its anchor (0..1 of the screen on each axis).
    sf::Rect Place(const sf::Rect& reference, glm::vec2 anchor) const;

    glm::vec2 screen;
    float factor = 0.0f;
};
