#pragma once
#include <string>

#include "toolkit/IVTXState.h"

class Actor;

/// A state of a runner's machine. The base enter plays the state's animation, holds the pose
/// when the runner is frozen, and stops the body.
class ActorState : public Veltrix::IVTXState {
public:
    /// `animationName` empty: the state picks its animation itself.
    ActorState(Actor* actor, std::string id, std::string animationName);

    const std::string& id() const override { return id_; }
    void OnEnter() override;
    void OnExit() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
    void OnFixedUpdate() override {}
    bool IsTransition(std::string& /*id*/) override { return false; }

protected:
    Actor* actor;
    std::string animationName;

private:
    std::string id_;
};
