/*
 * Paints a picture or shape in the widget's frame, whole or partly filled. Paint settles colour,
 * opacity and picture first, then hands the painter the full rectangle, a radial polygon or a
 * linear part. Invisible or empty results return before the painter is called.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace sf::ui {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

const std::string& Image::activeSprite() const {
    return overrideSprite().empty() ? sprite : overrideSprite();
}

void Image::Paint(UIPainter& painter, const LayoutFrame& frame, float alpha) const {
    Color c = drawColor();
    c.a *= alpha;
    if (c.a <= 0.0f || frame.rect.empty())
        return;
    // The smaller axis scale gives one pixel size for both axes: units of (2, 1.5) turn a radius
    // of 10 into 15.
    const float unit = std::min(frame.unit.x, frame.unit.y);
    UIPaint paint;
    paint.color = c;
    paint.sprite = activeSprite();
    paint.shape = shape;
    paint.cornerRadius = cornerRadius * unit;
    paint.border = border * unit;

    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (imageType == ImageType::Simple || amount >= 1.0f) {
        painter.Fill(frame.rect, paint);
        return;
    }
    if (fillMethod == FillMethod::Radial) {
        const RadialFill fill = RadialFillPolygon(frame.rect, fillOrigin, amount, fillClockwise);
        if (fill.count > 0)
            painter.FillPolygon(frame.rect, fill.polygon(), paint);
        return;
    }
    // A horizontal fill of 0.25 from origin 0 on a 200-wide rectangle leaves its left 50.
    const ScreenRect part = LinearFillRect(frame.rect, fillMethod, fillOrigin, amount);
    if (part.empty())
        return;
    const glm::vec2 corners[4] = {{part.x, part.y},
                                  {part.x + part.width, part.y},
                                  {part.x + part.width, part.y + part.height},
                                  {part.x, part.y + part.height}};
    painter.FillPolygon(frame.rect, corners, paint);
}

}  // namespace sf::ui
