#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/input/ScreenRect.h"

namespace sf {
class Node;
}

namespace sf::ui {

/// A laid-out widget: its rectangle on screen and the screen pixels per canvas unit inside it
/// (the canvas scale times the node scales down to it).
struct LayoutFrame {
    ScreenRect rect;
    glm::vec2 unit{1.0f};
};

/// A widget's rectangle, anchored to its parent's. Lengths are canvas units (pixels of the
/// canvas's reference resolution); y grows downwards, so an anchor of (0, 0) is the parent's
/// top left corner and (1, 1) its bottom right one.
///
/// The anchors mark a box inside the parent; the rectangle is that box grown by `sizeDelta`,
/// and its `pivot` (0..1 of the rectangle) sits `anchoredPosition` away from the point of the
/// box at the same fraction. With both anchors equal the rectangle keeps its size
/// (`sizeDelta`) and follows that point of the parent; with anchors (0, 0) and (1, 1) it
/// stretches with the parent, `sizeDelta` then being how much larger it is.
///
/// The node's scale (x and y) scales the rectangle about its pivot, and everything inside it.
/// The node's position and rotation are not used by widgets. A node without a RectTransform
/// under a canvas covers its parent's rectangle.
class RectTransform : public Component {
public:
    SF_COMPONENT(RectTransform)

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    /// Both anchors at one point of the parent.
    void SetAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }

    /// The rectangle on screen, pixels, laid out for the current screen.
    ScreenRect GetScreenRect() const;
    /// Where the pivot is on screen, pixels.
    glm::vec2 position() const;
    /// Moves the rectangle so that its pivot is at a screen point (changes anchoredPosition).
    void SetPosition(glm::vec2 screenPoint);
};

/// The frame of a node laid out inside its parent's frame.
LayoutFrame LayOut(const Node& node, const LayoutFrame& parent);
/// The frame of a node for the current screen, laid out from its canvas down (a node outside
/// any canvas is laid out on the whole screen at one pixel per unit).
LayoutFrame FrameOf(const Node& node);

}  // namespace sf::ui
