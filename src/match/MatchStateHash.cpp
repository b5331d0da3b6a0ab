/*
 * Feeds the observable state of a match into one hasher in a fixed sequence: clock, match state,
 * player, AI runners, dragon. It only reads the match. Adding, removing or reordering a value
 * changes the results, so hashes are comparable only between builds with the same sequence.
 */
#include "match/MatchStateHash.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "runners/Actor.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

namespace {

void AddVector(sf::Hasher& h, const glm::vec3& v) {
    h.AddValue(v.x).AddValue(v.y).AddValue(v.z);
}

void AddRotation(sf::Hasher& h, const glm::quat& q) {
    // Components are added one by one, which fixes their order whatever the quaternion's memory
    // layout. A quaternion and its negative describe the same rotation yet hash differently.
    h.AddValue(q.w).AddValue(q.x).AddValue(q.y).AddValue(q.z);
}

void AddRunner(sf::Hasher& h, const Actor* actor) {
    if (!actor) {
        // The leading byte tells a missing runner (0) from a present one (1).
        h.AddValue(uint8_t{0});
        return;
    }
    h.AddValue(uint8_t{1});
    const Model* model = actor->GetModel();
    // The model's node is preferred over the actor's own; the actor's serves only when there is no
    // model.
    const sf::Node& body = model ? *model->node() : *actor->node();
    AddVector(h, body.position());
    AddRotation(h, body.rotation());
    h.AddField(actor->GetCurrentStateId());
    h.AddValue(!actor->IsInState("death"));
}

}  // namespace

uint64_t MatchStateHash(const Ingame& match) {
    sf::Hasher h;
    const sf::Engine& engine = match.engine();
    h.AddValue(engine.time()).AddValue(engine.frameCount());
    const UIGame* hud = match.GetUIGame();
    h.AddValue(hud ? hud->GetElapsedTime() : 0.0f);
    h.AddValue(match.GetState());

    AddRunner(h, match.GetPlayer());
    const EnemyManager* enemies = match.GetEnemyManager();
    const size_t count = enemies ? enemies->GetEnemies().size() : 0;
    // Widened to 64 bits so that the hashed size does not depend on the platform's size_t.
    h.AddValue(static_cast<uint64_t>(count));
    for (size_t i = 0; i < count; ++i)
        AddRunner(h, enemies->GetEnemies()[i]);

    if (const Dragon* dragon = match.dragon.get()) {
        h.AddField(dragon->GetCurrentStateId());
        AddRotation(h, dragon->node()->rotation());
    }
    return h.value();
}
