#pragma once
#include "match/dragon/DragonState.h"

/// Breathes fire: after the wind-up clip, shoots the targets one by one a random delay apart
/// while still looking for movers; once the list is empty the wind-down clip plays and its end
/// sends the dragon back to checking.
class DragonFireState : public DragonState {
public:
    /// Registers the ends of the wind-up and wind-down clips with the dragon.
    explicit DragonFireState(Dragon* dragon);
    void OnEnter() override;
    void OnUpdate() override;
    /// The wind-up has ended: the breath is under way.
    void OnFire();

private:
    void FinishBreath();
    void OnBreathEnd();
    bool IsCurrent() const;

    float currentTime = 0.0f;
    float currentCheckInterval = 0.0f;
    float fireDelay = 0.0f;
    bool onFire = false;
    // A dragon without the clip ends to listen to goes through the breath without waiting.
    bool windUpBound = false;
    bool windDownBound = false;
};
