/*
 * Ties the clip's events to the actor's attack hooks once, at construction, so that entering only
 * has to start the clip, the root motion and the sound.
 */
#include "runners/states/AttackState.h"

#include "runners/Actor.h"
#include "runners/EffectSound.h"

AttackState::AttackState(Actor* actor) : ActorState(actor, "attack", "attack") {
    actor->RegisterEvent("attackOn", actor->Callback([](Actor& a) { a.OnStartAttack(); }));
    actor->RegisterEvent("attackOff", actor->Callback([](Actor& a) { a.OnFinishAttack(); }));
}

void AttackState::OnEnter() {
    actor->PlayAnimation(animationName);
    actor->SetAnimationSpeed(1.0f);
    actor->Stop();
    actor->SetRootmotion(true);
    PlayEffectSound("sfx_attack_dash", 3);
}

void AttackState::OnExit() {
    // This runs even when "attackOff" has already called it, so OnFinishAttack must stand two
    // calls for one attack.
    actor->OnFinishAttack();
    actor->SetRootmotion(false);
}
