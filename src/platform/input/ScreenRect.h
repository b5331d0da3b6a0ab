#pragma once
#include <glm/vec2.hpp>

namespace sf {

/// An axis-aligned rectangle in screen pixels (origin top-left, y down).
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool empty() const { return !(width > 0 && height > 0); }
    /// Left and top edges inside, right and bottom outside.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

}  // namespace sf
