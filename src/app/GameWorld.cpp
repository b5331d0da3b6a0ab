#include "app/GameWorld.h"

#include <mutex>

#include "app/GameTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

void RegisterGameTypesOnce() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterGameTypes(sf::TypeRegistry::Global()); });
}

void AddGameSystems(sf::Engine& engine) {
    if (!engine.GetSystem<sf::PhysicsWorld>())
        engine.AddSystem<sf::PhysicsWorld>();
    sf::AnimationSystem::Of(engine);
    if (!engine.GetSystem<sf::Input>())
        engine.AddSystem<sf::Input>();
    sf::SceneManager::Of(engine);
}
