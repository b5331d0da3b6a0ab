#pragma once
#include "runners/ActorState.h"

class Player;

/// The player gets up after a fall, moved by the animation; without input it holds its pose.
class PlayerStandupState : public ActorState {
public:
    explicit PlayerStandupState(Player* player);
    void OnEnter() override;
    void OnExit() override;
    void OnUpdate() override;
    bool IsTransition(std::string& id) override;

private:
    Player* player;
};
