/*
 * Gives the dragon's states a common base whose hooks do nothing and whose transition test
 * refuses, so a state overrides just what it needs.
 */
#pragma once
#include <string>

#include "toolkit/IVTXState.h"

class Dragon;

/// A state of the dragon's machine.
class DragonState : public Veltrix::IVTXState {
public:
    DragonState(Dragon* dragon, std::string id) : dragon(dragon), id_(std::move(id)) {}

    const std::string& id() const override { return id_; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnUpdate() override {}
    void OnLateUpdate() override {}
    void OnFixedUpdate() override {}
    bool IsTransition(std::string& /*id*/) override { return false; }

protected:
    // Not owned; it must outlive the state.
    Dragon* dragon;

private:
    std::string id_;
};
