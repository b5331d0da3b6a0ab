#include "toolkit/VTXStateMachine.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace Veltrix {

VTXStateMachine::VTXStateMachine() : states_(std::make_shared<StateList>()) {}

VTXStateMachine::VTXStateMachine(std::shared_ptr<StateList> states)
    : states_(states ? std::move(states) : std::make_shared<StateList>()) {}

VTXStateMachine::VTXStateMachine(std::shared_ptr<StateList> states, std::string_view initState)
    : VTXStateMachine(std::move(states)) {
    TransitionToState(initState);
}

void VTXStateMachine::Add(IVTXState* state) {
    if (!state)
        return;
    if (std::find(states_->begin(), states_->end(), state) != states_->end())
        return;
    states_->push_back(state);
}

void VTXStateMachine::Remove(IVTXState* state) {
    auto it = std::find(states_->begin(), states_->end(), state);
    if (it != states_->end())
        states_->erase(it);
}

void VTXStateMachine::Clear() {
    states_->clear();
}

IVTXState* VTXStateMachine::Get(std::string_view id) const {
    for (IVTXState* s : *states_)
        if (s && s->id() == id)
            return s;
    return nullptr;
}

void VTXStateMachine::TransitionToState(std::string_view id) {
    IVTXState* next = Get(id);
    if (!next) {
        // Exiting without a state to enter would leave the owner in no state at all.
        sf::Log::Warning("[VTXStateMachine] No state '" + std::string(id) +
                         "'; staying in the current state.");
        return;
    }
    if (current_)
        current_->OnExit();
    current_ = next;
    // OnEnter may transition again; that inner switch completes before we return.
    current_->OnEnter();
}

void VTXStateMachine::ManualUpdate() {
    if (!current_)
        return;
    current_->OnUpdate();
    // Ask the state that is current now: the update may have switched it.
    std::string next;  // state ids are short: no allocation
    if (current_ && current_->IsTransition(next))
        TransitionToState(next);
}

void VTXStateMachine::ManualLateUpdate() {
    if (current_)
        current_->OnLateUpdate();
}

void VTXStateMachine::ManualFixedUpdate() {
    if (current_)
        current_->OnFixedUpdate();
}

}  // namespace Veltrix
