/*
 * Computes where widgets lie on the screen from their anchors, pivot, size and scale. FrameOf
 * finds the root frame, then FrameBelow recurses up to that root and applies LayOut to each node
 * on the way back down, so a node's frame is built from its parent's. No result is cached here:
 * each query walks the parents again and sees the current fields. SetPosition works the mapping
 * backwards to get an anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace sf::ui {
namespace {

/// The canvas a node is laid out in: the topmost canvas on the way up, or null.
const Canvas* RootCanvasOf(const Node& node, const Node*& canvasNode) {
    const Canvas* found = nullptr;
    // The walk goes on after a hit, so a nested canvas gives way to the outermost one.
    for (const Node* n = &node; n; n = n->parent()) {
        if (const Canvas* c = n->GetComponent<Canvas>()) {
            found = c;
            canvasNode = n;
        }
    }
    return found;
}

/// The frame of `node`, laid out from `top` (which covers `root`) down.
LayoutFrame FrameBelow(const Node& node, const Node& top, const LayoutFrame& root) {
    // The root's own RectTransform and scale are not applied; the root frame already stands for
    // it.
    if (&node == &top || !node.parent())
        return root;
    return LayOut(node, FrameBelow(*node.parent(), top, root));
}

}  // namespace

LayoutFrame LayOut(const Node& node, const LayoutFrame& parent) {
    const glm::vec2 scale(node.localScale().x, node.localScale().y);
    const glm::vec2 pmin(parent.rect.x, parent.rect.y);
    const glm::vec2 psize(parent.rect.width, parent.rect.height);
    glm::vec2 min = pmin, size = psize, pivotPoint = pmin + psize * 0.5f;
    if (const RectTransform* rt = node.GetComponent<RectTransform>()) {
        // In a parent at x 0, 1000 wide with unit 2, anchors of 0.5, sizeDelta 100, pivot 0.5 and
        // anchoredPosition 10 give a size of 200, a pivot at 520 and a left edge at 420.
        const glm::vec2 amin = pmin + rt->anchorMin * psize;
        const glm::vec2 amax = pmin + rt->anchorMax * psize;
        size = (amax - amin) + rt->sizeDelta * parent.unit;
        pivotPoint = amin + (amax - amin) * rt->pivot + rt->anchoredPosition * parent.unit;
        min = pivotPoint - rt->pivot * size;
    }
    // The node's scale works about the pivot, on the rectangle and on everything inside it.
    min = pivotPoint + scale * (min - pivotPoint);
    size *= scale;
    // A negative scale leaves the size negative; moving the corner by it keeps the same area with
    // a positive width. The returned unit keeps its sign.
    if (size.x < 0) {
        min.x += size.x;
        size.x = -size.x;
    }
    if (size.y < 0) {
        min.y += size.y;
        size.y = -size.y;
    }
    return {{min.x, min.y, size.x, size.y}, parent.unit * scale};
}

LayoutFrame FrameOf(const Node& node) {
    const UISystem* ui = UISystem::Find(node.engine());
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(0.0f);
    const Node* top = nullptr;
    LayoutFrame root;
    if (const Canvas* canvas = RootCanvasOf(node, top)) {
        root = canvas->RootFrame(screen);
    } else {
        top = &node;
        while (top->parent())
            top = top->parent();
        root = {{0, 0, screen.x, screen.y}, glm::vec2(1.0f)};
    }
    return FrameBelow(node, *top, root);
}

ScreenRect RectTransform::GetScreenRect() const {
    return node() ? FrameOf(*node()).rect : ScreenRect{};
}

glm::vec2 RectTransform::position() const {
    const ScreenRect r = GetScreenRect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::SetPosition(glm::vec2 screenPoint) {
    if (!node())
        return;
    const Node* parent = node()->parent();
    // anchoredPosition is measured in the parent's units, so this node's own scale must stay out
    // of the division. An axis with a zero unit is left where it is.
    const glm::vec2 unit = parent ? FrameOf(*parent).unit : glm::vec2(1.0f);
    const glm::vec2 delta = screenPoint - position();
    anchoredPosition +=
        glm::vec2(unit.x != 0 ? delta.x / unit.x : 0.0f, unit.y != 0 ? delta.y / unit.y : 0.0f);
}

}  // namespace sf::ui
