#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf {
class Animator;
class Node;
}  // namespace sf

/// How the reward box looks at a moment of one of its clips (canvas units, y down).
struct RewardBoxPose {
    float backdropAlpha = 0.0f;  ///< the dimmed screen behind the box, 0..1
    float bodyOffsetY = 0.0f;    ///< box above (negative) its resting place
    glm::vec2 bodyScale{1.0f};   ///< squash and stretch about the box's bottom
    float bodyShakeX = 0.0f;
    float lidOffsetY = 0.0f;  ///< lid above its place on the box
    float lidAlpha = 1.0f;
    float shadowScale = 1.0f;
    float shadowAlpha = 1.0f;
    float glowScale = 0.0f;
    float glowAlpha = 0.0f;
    float bannerScale = 0.0f;
    float coinTime = -1.0f;  ///< seconds since the coins burst out; negative: not yet

    /// The pose `seconds` into the clip `clipName` ("idle", "idle_to_spawn", "spawn_idle",
    /// "open") of `length` seconds. The falling box lands at `landTime`, where the drop sound
    /// sits; `dropHeight` is how far above its place it starts.
    static RewardBoxPose At(std::string_view clipName, float seconds, float length, float landTime,
                            float dropHeight);
};

/// Draws the reward box from its animator: the clips carry only timing and events, and this
/// poses the box's widgets for the clip playing on layer 0 and its time, after the animators
/// have advanced. Parts left empty are not posed.
class UIRewardBoxLook : public sf::Component {
public:
    SF_COMPONENT(UIRewardBoxLook)

    /// The box's animator; the node's own when empty.
    sf::Ref<sf::Animator> animator;
    sf::Ref<sf::Node> backdrop;
    /// The box, pivot at its bottom; its lid inside it.
    sf::Ref<sf::Node> body;
    sf::Ref<sf::Node> lid;
    sf::Ref<sf::Node> shadow;
    sf::Ref<sf::Node> glow;
    sf::Ref<sf::Node> banner;
    /// Burst out of the opened box, spread from left to right.
    std::vector<sf::Ref<sf::Node>> coins;
    /// Canvas units above its place where the falling box starts.
    float dropHeight = 1500.0f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Apply(const RewardBoxPose& pose);

    /// Anchored positions of the posed parts as the content placed them.
    struct Rest {
        glm::vec2 body{0.0f};
        glm::vec2 lid{0.0f};
        std::vector<glm::vec2> coins;
    };
    sf::FreshOnCopy<Rest> rest_;
};
