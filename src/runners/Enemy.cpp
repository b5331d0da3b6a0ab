#include "runners/Enemy.h"

void Enemy::InitializeAI(ActorManager* actorManager, float aggresionMult, float reactionDelayMult,
                         float persistence, float forceFollowPlayerChance) {
    this->actorManager = actorManager;
    this->aggresionMult = aggresionMult;
    this->reactionDelayMult = reactionDelayMult;
    this->persistence = persistence;
    this->forceFollowPlayerChance = forceFollowPlayerChance;
}

void Enemy::TryMove() {
    if (IsInState("death") || IsInState("goal"))
        return;
    Freeze(false);
}

void Enemy::TryStop() {
    if (IsInState("death") || IsInState("goal"))
        return;
    Freeze(true);
}

void Enemy::OnFinishAction() {
    TransitionToState("onward");
}
