/*
 * Searches the node trees for an active node whose name path matches and whose rectangle overlaps
 * the screen. Each scene is walked depth first, a parent before its children, and the first match
 * ends the search. The persistent scene comes last, so a match in another loaded scene wins over
 * one there.
 */
#include "platform/ui/OnScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace sf::ui {
namespace {

// Measures the shared width and height; merely touching an edge does not count. A rectangle at x
// -50, 50 wide, shares 0 pixels and is off the screen.
bool Overlaps(const ScreenRect& r, glm::vec2 screen) {
    const float w = std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f);
    const float h = std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f);
    return w > 0.0f && h > 0.0f;
}

/// Whether the node's name and its parents' end the path ("A/B/C": C, its parent B, its A).
bool EndsPath(const Node& node, std::string_view path) {
    const Node* at = &node;
    while (at) {
        const size_t slash = path.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at->name() != last)
            return false;
        if (slash == std::string_view::npos)
            return true;
        // For "Lobby/Play" the node must be named Play; the path then shrinks to "Lobby" for its
        // parent. Ancestors above that are not compared.
        path = path.substr(0, slash);
        at = at->parent();
    }
    return false;
}

const Node* Visit(const Node& node, std::string_view path, glm::vec2 screen) {
    // An inactive node ends the walk for its whole subtree.
    if (!node.activeInHierarchy())
        return nullptr;
    if (EndsPath(node, path) && Overlaps(FrameOf(node).rect, screen))
        return &node;
    // Children are tried even when this node is off the screen, since they may lie outside its
    // rectangle.
    for (const auto& child : node.children())
        if (const Node* found = Visit(*child, path, screen))
            return found;
    return nullptr;
}

const Node* VisitScene(const Scene& scene, std::string_view path, glm::vec2 screen) {
    for (const auto& root : scene.roots())
        if (const Node* found = Visit(*root, path, screen))
            return found;
    return nullptr;
}

}  // namespace

const Node* FindOnScreen(Engine& engine, std::string_view path) {
    const UISystem* ui = UISystem::Find(engine);
    // Without a UISystem the screen has no size, so nothing overlaps it and the result is null.
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(0.0f);
    for (const auto& scene : engine.scenes())
        if (const Node* found = VisitScene(*scene, path, screen))
            return found;
    return VisitScene(engine.persistentScene(), path, screen);
}

bool IsOnScreen(Engine& engine, std::string_view name) {
    return FindOnScreen(engine, name) != nullptr;
}

}  // namespace sf::ui
