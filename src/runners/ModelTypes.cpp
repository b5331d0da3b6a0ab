/*
 * Describes the character models and their skill parts to the type registry, so that content can
 * name these types, their fields and their enum values. The platform types that models refer to
 * are registered first, then the two enums, then the components. Each name is a string separate
 * from the C++ identifier, so renaming a member in code leaves the content name unchanged, and
 * changing a string here breaks content that uses the old one.
 */
#include "runners/ModelTypes.h"

#include <string>

#include "framework/AnimationEventController.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TrailRenderer.h"
#include "platform/resources/TypeRegistry.h"
#include "runners/Model.h"
#include "runners/ModelDatabase.h"
#include "runners/RunnerModel.h"
#include "runners/SkillManager.h"
#include "runners/SlashModel.h"
#include "runners/TankModel.h"
#include "runners/ThrowerModel.h"
#include "runners/skills/Attacker.h"
#include "runners/skills/Dagger.h"
#include "runners/skills/FXController.h"
#include "runners/skills/Shield.h"

void RegisterModelTypes(sf::TypeRegistry& registry) {
    // Model templates carry bodies, colliders, animators, event controllers and meshes;
    // registering those again is harmless.
    sf::RegisterPhysicsTypes(registry);
    // Models hold references to an animator and an event controller, so both kinds of component
    // are registered along with them.
    sf::RegisterAnimationTypes(registry);
    Brindle::RegisterAnimationEventControllerType(registry);
    sf::RegisterRenderTypes(registry);

    using MT = ModelDatabase::ModelType;
    {
        auto modelTypes = registry.Enum<MT>("ModelType");
        // Kinds are single bits, so marking the enum as flags lets one value stand for a set:
        // Common1 with Common3 is 1 + 4 = 5.
        modelTypes.Flags();
        // This list is kept by hand. A new kind has to be added here and to the name table behind
        // ToString, or it would be registered with empty text as its name.
        for (MT type : {MT::None, MT::Common1, MT::Common2, MT::Common3, MT::Thrower1, MT::Thrower2,
                        MT::Thrower3, MT::Tank1, MT::Tank2, MT::Tank3, MT::Runner1, MT::Runner2,
                        MT::Runner3, MT::Swordman1, MT::Swordman2, MT::Swordman3, MT::Max})
            modelTypes.Value(std::string(ModelDatabase::ToString(type)), type);
    }

    using ST = SkillManager::SkillType;
    // These names are written out here, so a new skill kind needs its own line.
    registry.Enum<ST>("SkillType")
        .Value("None", ST::None)
        .Value("Throw", ST::Throw)
        .Value("Sprint", ST::Sprint)
        .Value("Shield", ST::Shield)
        .Value("Slash", ST::Slash);

    // modelType has no entry because the model database derives it from the node's name. The
    // spelling of each key, "Descrition" included, is what content has to use.
    registry.Component<Model>("Model")
        .Field("index", &Model::index)
        .Field("Title", &Model::Title)
        .Field("Descrition", &Model::Descrition)
        .Field("price", &Model::price)
        .Field("speed", &Model::speed)
        .Field("skillType", &Model::skillType)
        .Field("attackBone", &Model::attackBone)
        .Field("centerBone", &Model::centerBone)
        .Field("selfCollider", &Model::selfCollider)
        .Field("animator", &Model::animator)
        .Field("aec", &Model::aec);
    // The derived models list only what they add; Base ties them to Model's registration for the
    // shared fields such as speed and animator.
    registry.Component<RunnerModel>("RunnerModel")
        .Base<Model>()
        .Field("skillDuration", &RunnerModel::skillDuration)
        .Field("additionalSpeed", &RunnerModel::additionalSpeed);
    registry.Component<SlashModel>("SlashModel")
        .Base<Model>()
        .Field("attacker", &SlashModel::attacker)
        .Field("hitVFX", &SlashModel::hitVFX);
    registry.Component<TankModel>("TankModel").Base<Model>().Field("shield", &TankModel::shield);
    registry.Component<ThrowerModel>("ThrowerModel")
        .Base<Model>()
        .Field("dagger", &ThrowerModel::dagger)
        .Field("fakeDagger", &ThrowerModel::fakeDagger);

    // Attacker has no fields listed, so content can name the component but sets nothing on it
    // through this entry.
    registry.Component<Attacker>("Attacker");
    registry.Component<Dagger>("Dagger")
        .Field("speed", &Dagger::speed)
        .Field("lifeTime", &Dagger::lifeTime)
        .Field("hitVFX", &Dagger::hitVFX)
        .Field("trail", &Dagger::trail);
    // The shield's body and collider are references, like the dagger's effects above, so they are
    // wired up in content.
    registry.Component<Shield>("Shield")
        .Field("rigidbody", &Shield::rigidbody)
        .Field("lifeTime", &Shield::lifeTime)
        .Field("collider", &Shield::collider);
    registry.Component<FXController>("FXController")
        .Field("landingVFX", &FXController::landingVFX)
        .Field("fallVFX", &FXController::fallVFX)
        .Field("hitVFX", &FXController::hitVFX)
        .Field("footstepR", &FXController::footstepR)
        .Field("footstepL", &FXController::footstepL);
}
