/*
 * The clip's events are wired once, in the constructor, so each entry only runs the base entry and
 * plays the sound.
 */
#include "runners/states/EmergeState.h"

#include "runners/Actor.h"

EmergeState::EmergeState(Actor* actor) : ActorState(actor, "emerge", "landing") {
    actor->RegisterLastEvent("landing", actor->TransitionCallback("idle"));
    actor->RegisterEvent("landingVFX", actor->Callback([](Actor& a) { a.PlayLandingFX(); }));
}

void EmergeState::OnEnter() {
    ActorState::OnEnter();
    actor->PlayEmergeSFX();
}
