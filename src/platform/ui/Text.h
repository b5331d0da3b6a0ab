#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace sf::ui {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// A text label in the bundled font (DejaVu Sans), with an optional outline that keeps it
/// legible over the 3D view. Labels let pointers through unless `raycastTarget` is set.
class Text : public Graphic {
public:
    SF_COMPONENT(Text)

    Text() { raycastTarget = false; }

    std::string text;
    /// Em size, canvas units.
    float fontSize = 48.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Outline width, canvas units (0: none).
    float outline = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Wrap at spaces to the rectangle's width.
    bool wrap = false;

    void Paint(UIPainter& painter, const LayoutFrame& frame, float alpha) const override;
};

}  // namespace sf::ui
