#pragma once
#include "runners/ActorState.h"

class Player;

/// The player runs where the controls point; letting go freezes it in its running pose until
/// the controls are used again. Input is read once per physics step.
class PlayerRunState : public ActorState {
public:
    explicit PlayerRunState(Player* player);
    void OnFixedUpdate() override;
    bool IsTransition(std::string& id) override;

private:
    Player* player;
};
