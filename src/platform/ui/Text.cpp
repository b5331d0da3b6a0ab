/*
 * Builds a style from the label's fields, with lengths scaled to pixels, and hands it to the
 * painter unless nothing would show.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace sf::ui {

void Text::Paint(UIPainter& painter, const LayoutFrame& frame, float alpha) const {
    if (text.empty())
        return;
    UITextStyle style;
    style.bold = bold;
    style.size = fontSize * frame.unit.y;
    style.color = drawColor();
    style.color.a *= alpha;
    style.outline = outline * frame.unit.y;
    style.outlineColor = outlineColor;
    style.outlineColor.a *= alpha * tint().a;
    style.wrap = wrap;
    // The anchors run row by row, three to a row: LowerCenter is 7, giving column 1 and row 2.
    const int a = std::clamp(static_cast<int>(alignment), 0, 8);
    style.align = static_cast<HorizontalAlign>(a % 3);
    style.valign = static_cast<VerticalAlign>(a / 3);
    if (style.size <= 0.0f || (style.color.a <= 0.0f && style.outlineColor.a <= 0.0f))
        return;
    painter.DrawText(text, frame.rect, style);
}

}  // namespace sf::ui
