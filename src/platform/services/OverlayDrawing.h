#pragma once
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/render/Canvas2D.h"

namespace sf::overlay {

/// The look shared by the service overlays: a dark full-screen backdrop, a title, text rows
/// and rounded buttons, laid out from the screen size (portrait or landscape alike).

inline const Color kBackdrop{0.03f, 0.03f, 0.06f, 0.94f};
inline const Color kPanel{0.12f, 0.13f, 0.2f, 1.0f};
inline const Color kAccent{0.99f, 0.6f, 0.16f, 1.0f};
inline const Color kText{1.0f};
inline const Color kMuted{0.7f, 0.72f, 0.8f, 1.0f};

/// Unit of the layout: a twentieth of the screen's shorter side.
float Unit(glm::vec2 screen);
/// The round close button in the top right corner.
Rect CloseButton(glm::vec2 screen);
/// The central panel that holds a view's content.
Rect ContentPanel(glm::vec2 screen);

void Backdrop(Canvas2D& canvas);
/// The backdrop and the content panel over the whole canvas; returns the panel.
Rect Page(Canvas2D& canvas);
void Label(Canvas2D& canvas, std::string_view text, const Rect& box, float size,
           const Color& color = kText, bool bold = false, TextAlign align = TextAlign::Center);
void Button(Canvas2D& canvas, const Rect& r, std::string_view label, const Color& fill);
void CloseMark(Canvas2D& canvas, glm::vec2 screen);

/// Whether a tap pressed and released inside the rectangle.
inline bool Hit(const Rect& r, glm::vec2 press, glm::vec2 release) {
    return r.Contains(press) && r.Contains(release);
}

}  // namespace sf::overlay
