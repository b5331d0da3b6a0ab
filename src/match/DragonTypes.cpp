#include "match/DragonTypes.h"

#include "framework/AnimationEventController.h"
#include "match/Dragon.h"
#include "match/Fireball.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/resources/TypeRegistry.h"

void RegisterDragonTypes(sf::TypeRegistry& registry) {
    // The dragon's templates carry an animator, clip-end events, a body, a trigger, meshes and
    // particles; registering those types again is harmless.
    sf::RegisterAnimationTypes(registry);
    Brindle::RegisterAnimationEventControllerType(registry);
    sf::RegisterPhysicsTypes(registry);
    sf::RegisterRenderTypes(registry);
    registry.Component<Dragon>("Dragon")
        .Field("firePosition", &Dragon::firePosition)
        .Field("roar", &Dragon::roar)
        .CheckObject([](const Dragon& dragon) { return dragon.MissingClipEvents(); });
    registry.Component<Fireball>("Fireball").Field("speed", &Fireball::speed);
}
