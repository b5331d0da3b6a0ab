#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "runners/ModelDatabase.h"
#include "runners/SkillManager.h"

namespace sf {
class Animator;
class Collider;
}  // namespace sf
namespace Brindle {
class AnimationEventController;
}
class Actor;

/// A character model: the body a runner wears, with its run speed, shop data and skill kind.
/// Its node carries the physics body, the body collider, the animator and the animation-event
/// controller the runner drives.
class Model : public sf::Component {
public:
    SF_COMPONENT(Model)

    using ModelType = ModelDatabase::ModelType;

    ModelType modelType = ModelType::None;  ///< set by the database when loaded
    int index = 0;                          ///< place in the shop's list
    std::string Title;
    std::string Descrition;
    int price = 0;       ///< gold
    float speed = 3.5f;  ///< run speed, units per second; the sprint and the shield change it
    SkillManager::SkillType skillType = SkillManager::SkillType::None;
    sf::Ref<sf::Node> attackBone;        ///< where the runner's hit effect sits
    sf::Ref<sf::Node> centerBone;        ///< middle of the body: hit point and the dragon's aim
    sf::Ref<sf::Collider> selfCollider;  ///< the body; this runner's attack volumes ignore it
    sf::Ref<sf::Animator> animator;
    sf::Ref<Brindle::AnimationEventController> aec;

    /// A hit on this model's runner: it turns to look along `dir` and falls.
    virtual void OnTakeAttack(Actor* actor, const glm::vec3& dir);

    /// Position the dragon aims at: the centre bone, or the model's own node without one.
    glm::vec3 GetCenterPosition() const;
};
