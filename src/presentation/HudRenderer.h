#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sf {
class Canvas2D;
}
class HudLayout;

/// What the HUD shows in one frame, gathered from the match and its HUD component.
struct HudView {
    enum class Result { None, GameOver, GameClear };

    bool raceStarted = false;        ///< the countdown is over
    bool finished = false;           ///< the match is won or lost (the result may still come)
    std::string countdownText;       ///< before the start: "Ready", "5" .. "1"
    glm::vec4 countdownColor{1.0f};  ///< the label's colour (red for the last three)
    std::string clockText;           ///< the time left, "mm:ss"
    std::string survivorText;
    bool redLight = false;
    bool greenLight = false;
    bool gaugeShown = false;
    float gauge = 1.0f;           ///< share of the green phase left, 0..1
    float sinceRedLight = -1.0f;  ///< seconds since the red light came on; < 0: not on
    float sinceStart = -1.0f;     ///< seconds since the race started; < 0: not yet
    bool buttonsShown = false;
    float attackFill = 0.0f;       ///< cooldown overlay, 1 just after an attack
    float attackCooldownLeft = 0;  ///< seconds until the attack is ready
    bool attackPressed = false;
    bool skillLocked = true;
    bool skillPressed = false;
    bool joystickHeld = false;
    glm::vec2 joystickCenter{0.0f};
    glm::vec2 joystickKnob{0.0f};
    Result result = Result::None;
    float sinceResult = 0.0f;  ///< seconds the result banner has shown
    std::string stageText;     ///< "STAGE 1"
};

/// Draws the match HUD on the canvas: the survivor count, the clock, the traffic light, the
/// green gauge, the red-light warning, the countdown and "GO!", the attack and skill buttons
/// with the cooldown fill and the lock, the joystick while held, and the result banner.
void DrawHud(sf::Canvas2D& canvas, const HudLayout& layout, const HudView& view);
