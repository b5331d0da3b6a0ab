/*
 * Packs float colours into bytes, clamping and rounding each channel: 0.5 becomes 128.
 */
#include "platform/render/Color.h"

#include <algorithm>

namespace sf {

uint32_t PackRgba8(const Color& c) {
    auto b = [](float v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

}  // namespace sf
