#include "runners/skills/Attacker.h"

#include <glm/geometric.hpp>

#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "runners/Actor.h"
#include "runners/Model.h"

void Attacker::Init(sf::Collider* collider) {
    attacker = collider;
}

void Attacker::ResetAttack() {
    attacked.clear();
}

bool Attacker::HasAttacked(const sf::Collider& collider) const {
    for (const sf::Ref<sf::Collider>& c : attacked)
        if (c.get() == &collider)
            return true;
    return false;
}

void Attacker::OnTriggerEnter(sf::Collider& other) {
    if (!other.node()->CompareTag("Actor") || attacker.get() == &other || HasAttacked(other))
        return;
    Actor* runner = other.node()->GetComponentInChildren<Actor>();
    // A runner that cannot be hit now is not recorded: it may still be hit in this window.
    if (!runner || !runner->IsTargetable())
        return;
    Model* model = runner->GetModel();
    if (!model)
        return;
    // Recorded before the callbacks run, so a contact raised from inside them finds this body
    // already listed.
    attacked.emplace_back(&other);
    onAttack.Invoke(model->GetCenterPosition());
    // The blow comes from the attacking runner's body (or the volume itself without one).
    const sf::Collider* own = attacker.get();
    const glm::vec3 from = own ? own->node()->position() : node()->position();
    model->OnTakeAttack(runner, HitDirection(from, model->node()->position(), node()->forward()));
}

glm::vec3 Attacker::HitDirection(const glm::vec3& from, const glm::vec3& to,
                                 const glm::vec3& fallback) {
    // From (0, 1, 0) to (3, 5, 4) this gives (3, 0, 4), and normalising yields (0.6, 0, 0.8).
    glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    if (glm::dot(d, d) < 1e-8f)
        d = glm::vec3(fallback.x, 0.0f, fallback.z);
    // A fallback pointing straight up or down also flattens to zero, which cannot be normalised,
    // so +z is used.
    if (glm::dot(d, d) < 1e-8f)
        return {0.0f, 0.0f, 1.0f};
    return glm::normalize(d);
}
