#pragma once
#include "runners/ActorState.h"

class Player;

/// The player stands: it freezes without input and starts running at the first input.
class PlayerIdleState : public ActorState {
public:
    explicit PlayerIdleState(Player* player);
    void OnUpdate() override;
    bool IsTransition(std::string& id) override;

private:
    Player* player;
};
