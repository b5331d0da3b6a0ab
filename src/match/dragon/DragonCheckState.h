#pragma once
#include "match/dragon/DragonState.h"

/// Watches for one random check period, looking for movers every 0.2 s.
class DragonCheckState : public DragonState {
public:
    explicit DragonCheckState(Dragon* dragon) : DragonState(dragon, "check") {}
    void OnEnter() override;
    void OnUpdate() override;
    bool IsTransition(std::string& id) override;

private:
    float currentCheckTime = 0.0f;
    float currentCheckInterval = 0.0f;
    float randomCheckTime = 0.0f;
};
