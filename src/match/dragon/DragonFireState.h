#pragma once
#include "match/dragon/DragonState.h"

/// Fires at the targets one by one, a random delay apart, still looking for movers; when the
/// list is empty the dragon checks again.
class DragonFireState : public DragonState {
public:
    explicit DragonFireState(Dragon* dragon) : DragonState(dragon, "fire") {}
    void OnEnter() override;
    void OnUpdate() override;
    /// The breath is under way.
    void OnFire();

private:
    float currentTime = 0.0f;
    float currentCheckInterval = 0.0f;
    float fireDelay = 0.0f;
    bool onFire = false;
};
