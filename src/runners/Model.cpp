/*
 * Turns a struck model before its runner falls, and falls back to the node's position without a
 * centre bone.
 */
#include "runners/Model.h"

#include "platform/core/Node.h"
#include "runners/Actor.h"

void Model::OnTakeAttack(Actor* actor, const glm::vec3& dir) {
    node()->LookAt(node()->position() + dir);
    actor->OnFall(dir);
}

glm::vec3 Model::GetCenterPosition() const {
    if (sf::Node* bone = centerBone.get())
        return bone->position();
    return node()->position();
}
