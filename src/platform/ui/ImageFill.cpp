#include "platform/ui/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sf::ui {
namespace {

/// The point where a ray from the centre of the square [-1, 1]² at `angle` (radians, screen
/// axes: x right, y down) leaves it.
glm::vec2 SquareEdge(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

ScreenRect LinearFillRect(const ScreenRect& rect, FillMethod method, int origin, float amount) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    ScreenRect r = rect;
    if (method == FillMethod::Horizontal) {
        r.width = rect.width * a;
        if (origin == 1)
            r.x = rect.x + rect.width - r.width;
    } else if (method == FillMethod::Vertical) {
        r.height = rect.height * a;
        if (origin != 1)
            r.y = rect.y + rect.height - r.height;  // from the bottom edge, the usual gauge
    }
    return r;
}

RadialFill RadialFillPolygon(const ScreenRect& rect, int origin, float amount, bool clockwise) {
    RadialFill fill;
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (!(a > 0.0f) || rect.empty())
        return fill;
    constexpr float kPi = std::numbers::pi_v<float>;
    const glm::vec2 centre(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    const glm::vec2 half(rect.width * 0.5f, rect.height * 0.5f);
    auto add = [&](glm::vec2 unit) { fill.points[fill.count++] = centre + unit * half; };

    // On screen (y down) a growing angle turns clockwise; 0 points right, pi/2 down.
    static constexpr float kOriginAngle[4] = {kPi / 2, 0.0f, -kPi / 2, kPi};
    const float start = kOriginAngle[std::clamp(origin, 0, 3)];
    const float sign = clockwise ? 1.0f : -1.0f;
    const float sweep = a * 2.0f * kPi;

    add({0.0f, 0.0f});
    add(SquareEdge(start));
    // The corners the sweep passes, in the order it passes them.
    float passed[4];
    int corners = 0;
    for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        float along = std::fmod((corner - start) * sign, 2.0f * kPi);
        if (along < 0)
            along += 2.0f * kPi;
        if (along > 1e-6f && along < sweep - 1e-6f) {
            int i = corners++;
            for (; i > 0 && passed[i - 1] > along; --i)
                passed[i] = passed[i - 1];
            passed[i] = along;
        }
    }
    for (int i = 0; i < corners; ++i)
        add(SquareEdge(start + sign * passed[i]));
    add(SquareEdge(start + sign * sweep));  // a full turn closes the fan at its start
    return fill;
}

}  // namespace sf::ui
