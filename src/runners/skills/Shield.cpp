/*
 * Drops a carried shield and settles it. Fall detaches the node, makes the body dynamic and
 * enables the collider; once lifeTime has passed, Update makes the body kinematic again and
 * disables the collider.
 */
#include "runners/skills/Shield.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Shield::Awake() {
    if (sf::Collider* c = collider.get())
        c->SetEnabled(false);
}

void Shield::Fall() {
    isFalling = true;
    node()->SetParent(nullptr, true);
    if (sf::Rigidbody* body = rigidbody.get())
        body->SetIsKinematic(false);
    if (sf::Collider* c = collider.get())
        c->SetEnabled(true);
}

void Shield::Update() {
    if (!isFalling)
        return;
    currentTime += engine().deltaTime();
    if (currentTime < lifeTime)
        return;
    // Resetting the clock gives a later Fall its full duration.
    currentTime = 0.0f;
    isFalling = false;
    if (sf::Rigidbody* body = rigidbody.get())
        body->SetIsKinematic(true);
    if (sf::Collider* c = collider.get())
        c->SetEnabled(false);
}
