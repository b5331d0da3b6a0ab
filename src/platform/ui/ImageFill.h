#pragma once
#include <array>
#include <span>

#include <glm/vec2.hpp>

#include "platform/input/ScreenRect.h"

namespace sf::ui {

/// How a filled image shows part of itself.
enum class FillMethod {
    Horizontal = 0,  ///< origin 0: from the left edge, 1: from the right
    Vertical = 1,    ///< origin 0: from the bottom edge, 1: from the top
    Radial = 2,      ///< a sweep about the centre; origin 0: from the bottom, 1: right, 2: top,
                     ///< 3: left
};

/// The part of `rect` a horizontal or vertical fill of `amount` (0..1) covers.
ScreenRect LinearFillRect(const ScreenRect& rect, FillMethod method, int origin, float amount);

/// The region a radial fill covers: a fan around points[0], the centre of the rectangle.
struct RadialFill {
    std::array<glm::vec2, 8> points{};
    int count = 0;  ///< 0 when nothing is filled
    std::span<const glm::vec2> polygon() const { return {points.data(), size_t(count)}; }
};

/// The sweep of `amount` (0..1) of a full turn from the middle of the origin's edge,
/// clockwise on screen or not. Angles are even in the rectangle's own proportions, so a
/// quarter always reaches the middle of the next edge; a full turn gives the whole rectangle.
RadialFill RadialFillPolygon(const ScreenRect& rect, int origin, float amount, bool clockwise);

}  // namespace sf::ui
