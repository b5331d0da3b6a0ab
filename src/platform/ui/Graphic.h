#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPainter.h"

namespace sf::ui {

/// A widget that draws in its rectangle and can take pointers there.
class Graphic : public Component {
public:
    Color color{1.0f};
    /// Whether pointers stop at this widget (and go to the handlers on it and above it).
    bool raycastTarget = true;

    /// Multiplies `color` when drawn; set by the looks of buttons and sliders (white: none).
    const Color& tint() const { return look_.tint; }
    void SetTint(const Color& tint) { look_.tint = tint; }
    /// color × tint.
    Color drawColor() const { return color * look_.tint; }

    ScreenRect GetScreenRect() const;
    /// Whether the widget takes a pointer at this screen point (inside its rectangle).
    virtual bool HitTest(glm::vec2 screenPoint, const LayoutFrame& frame) const;
    /// Draws the widget in its frame; `alpha` is the canvas groups' opacity.
    virtual void Paint(UIPainter& painter, const LayoutFrame& frame, float alpha) const = 0;

private:
    struct Look {
        Color tint{1.0f};
    };
    FreshOnCopy<Look> look_;
};

}  // namespace sf::ui
