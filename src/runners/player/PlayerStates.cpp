/*
 * Gives the player its idle, run and stand-up behaviour on top of ActorState. Each state refreshes
 * the freeze in its update, and IsTransition writes the next state's id only when it returns true.
 * All three states leave for "goal" once IsGoal holds, and idle also leaves for "run".
 */
#include "runners/Player.h"
#include "runners/player/PlayerIdleState.h"
#include "runners/player/PlayerRunState.h"
#include "runners/player/PlayerStandupState.h"

// ---- Idle -------------------------------------------------------------------------------------

PlayerIdleState::PlayerIdleState(Player* player)
    : ActorState(player, "idle", "idle"), player(player) {}

void PlayerIdleState::OnUpdate() {
    player->TryFreezePlayer();
}

bool PlayerIdleState::IsTransition(std::string& id) {
    // The goal is tested before the freeze, so a frozen player at the goal still leaves idle.
    if (player->IsGoal()) {
        id = "goal";
        return true;
    }
    if (player->IsFrozen())
        return false;
    id = "run";
    return true;
}

// ---- Run --------------------------------------------------------------------------------------

PlayerRunState::PlayerRunState(Player* player) : ActorState(player, "run", "run"), player(player) {}

void PlayerRunState::OnFixedUpdate() {
    // The freeze is refreshed before it is read, so input is skipped in the very step that freezes
    // the player.
    player->TryFreezePlayer();
    if (!player->IsFrozen())
        player->UpdateInput();
}

bool PlayerRunState::IsTransition(std::string& id) {
    if (!player->IsGoal())
        return false;
    id = "goal";
    return true;
}

// ---- Stand-up ---------------------------------------------------------------------------------

PlayerStandupState::PlayerStandupState(Player* player)
    : ActorState(player, "standup", "standup"), player(player) {}

void PlayerStandupState::OnEnter() {
    ActorState::OnEnter();
    player->SetRootmotion(true);
}

void PlayerStandupState::OnExit() {
    // Undoes OnEnter; otherwise root motion would stay on in the next state.
    player->SetRootmotion(false);
}

void PlayerStandupState::OnUpdate() {
    player->TryFreezePlayer();
}

bool PlayerStandupState::IsTransition(std::string& id) {
    if (!player->IsGoal())
        return false;
    id = "goal";
    return true;
}
