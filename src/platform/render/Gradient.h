#pragma once
#include <vector>

#include "platform/render/Color.h"

namespace sf {

/// A colour key at a time of 0..1.
struct GradientKey {
    float time = 0.0f;
    Color color{1.0f};
};

/// Colour over a 0..1 range, linear between keys (kept sorted by time). No keys reads white;
/// before the first key and after the last the end colours hold.
struct ColorGradient {
    std::vector<GradientKey> keys;

    ColorGradient() = default;
    ColorGradient(const Color& start, const Color& end) : keys{{0.0f, start}, {1.0f, end}} {}

    Color Evaluate(float t) const;
};

}  // namespace sf
