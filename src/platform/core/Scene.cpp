/*
 * Sizes a scene's root list by recursively counting every root's subtree; one root with two leaf
 * children counts 3, so room for three roots is reserved.
 */
#include "platform/core/Scene.h"

#include "platform/core/Node.h"

namespace sf {

Scene::Scene(Engine& engine, std::string name, int handle, bool loaded)
    : engine_(&engine), name_(std::move(name)), handle_(handle), loaded_(loaded) {}

Scene::~Scene() = default;

namespace {
size_t CountNodes(const Node& node) {
    size_t count = 1;
    for (const auto& child : node.children())
        count += CountNodes(*child);
    return count;
}
}  // namespace

void Scene::KeepRoomForRoots() {
    size_t nodes = 0;
    for (const auto& root : roots_)
        nodes += CountNodes(*root);
    // Never shrinks the list's capacity.
    roots_.reserve(nodes);
}

}  // namespace sf
