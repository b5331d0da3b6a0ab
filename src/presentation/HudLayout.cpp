/*
 * Maps rectangles given in reference pixels to the real screen. The constructor fixes the scale
 * first, because Place and Scaled both use it, then fills in each part; HitTest later reads those
 * same rectangles.
 */
#include "presentation/HudLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace {

constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kTopRight{1.0f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};
constexpr glm::vec2 kBottomRight{1.0f, 1.0f};

// A collapsed rectangle contains no point, not even its own centre.
bool InCircle(const sf::Rect& r, glm::vec2 p) {
    const float radius = 0.5f * std::min(r.width, r.height);
    return radius > 0.0f && glm::distance(p, r.centre()) <= radius;
}

}  // namespace

HudLayout::HudLayout(glm::vec2 screenSize) : screen(glm::max(screenSize, glm::vec2(0.0f))) {
    // The smaller ratio makes the layout fit both ways: 1080 x 2400 gives min(1, 1.25) = 1.
    factor = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    if (!std::isfinite(factor))
        factor = 0.0f;

    survivors = Place({40, 60, 250, 110}, kTopLeft);
    clock = Place({370, 50, 340, 130}, kTop);
    lights = Place({790, 50, 250, 130}, kTopRight);
    gauge = Place({240, 205, 600, 38}, kTop);
    warning = Place({140, 270, 800, 110}, kTop);
    countdown = Place({140, 560, 800, 420}, kCentre);
    banner = Place({40, 380, 1000, 360}, kCentre);
    attack = Place({740, 1560, 290, 290}, kBottomRight);
    skill = Place({790, 1300, 210, 210}, kBottomRight);
    joystickArea = Place({0, 420, 700, 1500}, kBottomLeft);
    // Zero-sized, so that a single point gets the same anchoring as the rectangles.
    const sf::Rect rest = Place({300, 1560, 0, 0}, kBottomLeft);
    joystickRest = {rest.x, rest.y};
    joystickRadius = Scaled(150.0f);
    knobRadius = Scaled(66.0f);
}

// Scales the offset from the anchor, not the position. On 1080 x 2400 the attack button's top is
// 2400 + (1560 - 1920) * 1 = 2040, still 360 above the bottom.
sf::Rect HudLayout::Place(const sf::Rect& reference, glm::vec2 anchor) const {
    const glm::vec2 referenceAnchor = anchor * glm::vec2(kReferenceWidth, kReferenceHeight);
    const glm::vec2 screenAnchor = anchor * screen;
    const glm::vec2 at =
        screenAnchor + (glm::vec2(reference.x, reference.y) - referenceAnchor) * factor;
    return {at.x, at.y, reference.width * factor, reference.height * factor};
}

HudLayout::Button HudLayout::HitTest(glm::vec2 point) const {
    if (InCircle(attack, point))
        return Button::Attack;
    if (InCircle(skill, point))
        return Button::Skill;
    return Button::None;
}

// None also yields the attack rectangle.
const sf::Rect& HudLayout::ButtonRect(Button button) const {
    return button == Button::Skill ? skill : attack;
}
