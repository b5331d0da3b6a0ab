/*
 * Derives the overlays' layout from the screen size and draws their shared parts. The rectangle
 * functions keep no state, so drawing and tap tests agree when given the same size.
 */
#include "platform/services/OverlayDrawing.h"

#include <algorithm>

namespace sf::overlay {

// A 1080 by 1920 screen gives 54; below 160 on the shorter side the floor of 8 holds.
float Unit(glm::vec2 screen) {
    return std::max(8.0f, std::min(screen.x, screen.y) / 20.0f);
}

Rect CloseButton(glm::vec2 screen) {
    const float u = Unit(screen);
    const float side = 2.4f * u;
    return {screen.x - side - u, u, side, side};
}

Rect ContentPanel(glm::vec2 screen) {
    const float u = Unit(screen);
    // At 1080 by 1920 the margins limit the width to 972 and the unit limits the height to 1404.
    // Turned to landscape, the unit limits the width to 1166.4 and the margins the height to 648.
    const float width = std::min(screen.x - 2 * u, 18.0f * u * 1.2f);
    const float height = std::min(screen.y - 8 * u, 26.0f * u);
    return {(screen.x - width) * 0.5f, (screen.y - height) * 0.5f, width, height};
}

void Backdrop(Canvas2D& canvas) {
    const glm::vec2 size = canvas.size();
    canvas.FillRect({0, 0, size.x, size.y}, kBackdrop);
}

Rect Page(Canvas2D& canvas) {
    Backdrop(canvas);
    const Rect panel = ContentPanel(canvas.size());
    canvas.FillRect(panel, kPanel, Unit(canvas.size()));
    return panel;
}

void Label(Canvas2D& canvas, std::string_view text, const Rect& box, float size, const Color& color,
           bool bold, TextAlign align) {
    TextStyle style;
    style.font = bold ? FontStyle::Bold : FontStyle::Regular;
    style.size = size;
    style.color = color;
    style.align = align;
    style.valign = TextVAlign::Middle;
    canvas.DrawText(text, box, style);
}

void Button(Canvas2D& canvas, const Rect& r, std::string_view label, const Color& fill) {
    // A radius of half the height makes the ends semicircles.
    canvas.FillRect(r, fill, r.height * 0.5f);
    Label(canvas, label, r, r.height * 0.45f, kText, true);
}

void CloseMark(Canvas2D& canvas, glm::vec2 screen) {
    const Rect r = CloseButton(screen);
    canvas.FillCircle(r.centre(), r.width * 0.5f, Color(1.0f, 1.0f, 1.0f, 0.18f));
    canvas.StrokeCircle(r.centre(), r.width * 0.5f, kText, 2.0f);
    Label(canvas, "\xC3\x97", r, r.height * 0.7f, kText, true);  // multiplication sign
}

}  // namespace sf::overlay
