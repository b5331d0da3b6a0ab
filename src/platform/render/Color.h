#pragma once
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sf {

/// Colours are RGBA floats in 0..1, in display (gamma) space.
using Color = glm::vec4;

/// A colour from 8-bit channels.
constexpr Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

/// Packs a colour into 8-bit RGBA (little-endian: r in the lowest byte), clamped.
uint32_t PackRgba8(const Color& c);

}  // namespace sf
