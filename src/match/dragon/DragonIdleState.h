#pragma once
#include "match/dragon/DragonState.h"

/// Rests; every frame spent here clears the firing flag.
class DragonIdleState : public DragonState {
public:
    explicit DragonIdleState(Dragon* dragon) : DragonState(dragon, "idle") {}
    void OnEnter() override;
    void OnUpdate() override;
};
