#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf {
class Collider;
}

/// A trigger volume that knocks down every targetable runner it touches while its object is
/// active (one hit window), each runner at most once per window, never its own runner.
class Attacker : public sf::Component {
public:
    SF_COMPONENT(Attacker)

    /// Bodies hit in one window, with room made for a crowd when it is made (volumes are
    /// copies made up front and woken by their first swing), so a hit never takes memory in
    /// play.
    struct HitList : std::vector<sf::Ref<sf::Collider>> {
        static constexpr size_t kRoom = 16;
        HitList() { reserve(kRoom); }
    };

    sf::Event<glm::vec3> onAttack;      ///< once per runner hit, with that runner's hit point
    sf::FreshOnCopy<HitList> attacked;  ///< bodies hit in the current window; a copy's is empty
    sf::Ref<sf::Collider> attacker;     ///< the own runner's body, never hit

    /// Sets the own body.
    void Init(sf::Collider* collider);
    /// Starts a new window: nobody has been hit yet.
    void ResetAttack();

    void OnTriggerEnter(sf::Collider& other) override;

    /// Horizontal unit vector from `from` towards `to`; `fallback` (flattened) when they stand
    /// on the same spot, so a hit always has a direction to fall along.
    static glm::vec3 HitDirection(const glm::vec3& from, const glm::vec3& to,
                                  const glm::vec3& fallback);

private:
    bool HasAttacked(const sf::Collider& collider) const;
};
