#pragma once
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/input/ScreenRect.h"

namespace sf::ui {

/// Colours are RGBA floats in 0..1, in display (gamma) space.
using Color = glm::vec4;

/// The procedural shapes an image without a picture takes.
enum class ImageShape {
    Rectangle = 0,  ///< with rounded corners when a corner radius is given
    Circle = 1,     ///< the largest circle centred in the rectangle
};

/// How a rectangle is painted: a picture tinted by the colour, or the colour in a shape.
struct UIPaint {
    Color color{1.0f};
    /// Resource path of a picture (`<data>/<sprite>.png`); empty paints the shape.
    std::string_view sprite;
    ImageShape shape = ImageShape::Rectangle;
    /// Pixels; rectangles only.
    float cornerRadius = 0.0f;
    /// Pixels; above 0 only the outline of the shape is painted, this wide.
    float border = 0.0f;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct UITextStyle {
    bool bold = false;
    /// Em size, pixels.
    float size = 24.0f;
    Color color{1.0f};
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign valign = VerticalAlign::Top;
    /// Pixels (0: none).
    float outline = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Wrap at spaces to the box width.
    bool wrap = false;
};

/// Where widgets draw themselves, in screen pixels (origin top left, y down). The widget layer
/// needs no GPU: the renderer's canvas implements this (platform/ui/canvas), tests record it.
class UIPainter {
public:
    virtual ~UIPainter() = default;

    /// Paints the whole rectangle.
    virtual void Fill(const ScreenRect& rect, const UIPaint& paint) = 0;
    /// Paints the part of the rectangle inside `polygon`, a fan around its first point (the
    /// polygon may be any shape every point of which that first point sees). The picture or the
    /// shape lies over the whole rectangle as with Fill; the polygon only cuts it.
    virtual void FillPolygon(const ScreenRect& rect, std::span<const glm::vec2> polygon,
                             const UIPaint& paint) = 0;
    /// Text aligned in the box.
    virtual void DrawText(std::string_view text, const ScreenRect& box,
                          const UITextStyle& style) = 0;
};

}  // namespace sf::ui
