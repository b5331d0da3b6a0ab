/*
 * Builds a scene without roots and destroys its nodes where Node is complete.
 */
#include "platform/core/Scene.h"

#include "platform/core/Node.h"

namespace sf {

Scene::Scene(Engine& engine, std::string name, int handle, bool loaded)
    : engine_(&engine), name_(std::move(name)), handle_(handle), loaded_(loaded) {}

Scene::~Scene() = default;

}  // namespace sf
