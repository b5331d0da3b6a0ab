/*
 * Takes a widget's screen area from its node's layout frame; without a node the rectangle is
 * default-constructed.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Node.h"

namespace sf::ui {

ScreenRect Graphic::GetScreenRect() const {
    return node() ? FrameOf(*node()).rect : ScreenRect{};
}

bool Graphic::HitTest(glm::vec2 point, const LayoutFrame& frame) const {
    return frame.rect.Contains(point);
}

}  // namespace sf::ui
