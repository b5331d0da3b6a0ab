/*
 * Makes the course objects known to the content registry, binding each field name to the member
 * that receives its value.
 */
#include "match/CourseTypes.h"

#include "match/Goal.h"
#include "match/Obstacle.h"
#include "match/StartLine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/resources/TypeRegistry.h"

void RegisterCourseTypes(sf::TypeRegistry& registry) {
    // Obstacles carry bodies, colliders and effects; registering those again is harmless.
    sf::RegisterPhysicsTypes(registry);
    sf::RegisterRenderTypes(registry);
    // The quoted names are what content refers to: a member can be renamed freely, but changing a
    // string breaks the files that use it.
    registry.Component<StartLine>("StartLine")
        .Field("width", &StartLine::width)
        .Field("offset", &StartLine::offset)
        .Field("startWall", &StartLine::startWall);
    registry.Component<Goal>("Goal").Field("width", &Goal::width).Field("height", &Goal::height);
    // Besides plain values, an obstacle exposes references to its body, collider and hit effect.
    registry.Component<Obstacle>("Obstacle")
        .Field("width", &Obstacle::width)
        .Field("rigidbody", &Obstacle::rigidbody)
        .Field("col", &Obstacle::col)
        .Field("hitVFX", &Obstacle::hitVFX)
        .Field("randomizeTransform", &Obstacle::randomizeTransform);
}
