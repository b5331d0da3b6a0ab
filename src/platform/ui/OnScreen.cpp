/*
 * Searches the node trees of the loaded scenes, then the persistent scene, depth first for an
 * active node of the given name whose laid-out rectangle overlaps the screen. Several nodes may
 * share the name; the first one that overlaps ends the search.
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

bool Overlaps(const ScreenRect& r, glm::vec2 screen) {
    // The extent of the intersection: on a screen 1080 wide, a rectangle starting at x 1080 gives
    // 0, so touching an edge does not count.
    const float w = std::min(r.x + r.width, screen.x) - std::max(r.x, 0.0f);
    const float h = std::min(r.y + r.height, screen.y) - std::max(r.y, 0.0f);
    return w > 0.0f && h > 0.0f;
}

bool Visit(const Node& node, std::string_view name, glm::vec2 screen) {
    // An inactive node rules out its whole branch.
    if (!node.activeInHierarchy())
        return false;
    if (node.name() == name && Overlaps(FrameOf(node).rect, screen))
        return true;
    for (const auto& child : node.children())
        if (Visit(*child, name, screen))
            return true;
    return false;
}

bool VisitScene(const Scene& scene, std::string_view name, glm::vec2 screen) {
    for (const auto& root : scene.roots())
        if (Visit(*root, name, screen))
            return true;
    return false;
}

}  // namespace

bool IsOnScreen(Engine& engine, std::string_view name) {
    const UISystem* ui = UISystem::Find(engine);
    // Without a UISystem the screen is 0 by 0, which nothing overlaps.
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(0.0f);
    for (const auto& scene : engine.scenes())
        if (VisitScene(*scene, name, screen))
            return true;
    return VisitScene(engine.persistentScene(), name, screen);
}

}  // namespace sf::ui
