/*
 * Blends colours between the two neighbouring keys around a time.
 */
#include "platform/render/Gradient.h"

#include <glm/common.hpp>

namespace sf {

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty())
        return Color(1.0f);
    // Written as a negation so that a NaN time takes the first colour too.
    if (!(t > keys.front().time))
        return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const GradientKey& a = keys[i - 1];
        const GradientKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 give 0.3 a quarter of b.
            return span > 1e-6f ? glm::mix(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys.back().color;
}

}  // namespace sf
