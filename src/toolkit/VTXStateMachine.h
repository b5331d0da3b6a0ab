#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/IVTXState.h"

namespace Veltrix {

/// A string-keyed state machine driven by its owner's per-frame and per-step code. It has no
/// timing, history or events of its own. States are borrowed: the owner keeps them alive for as
/// long as the machine.
class VTXStateMachine {
public:
    using StateList = std::vector<IVTXState*>;

    VTXStateMachine();
    /// Adopts the given list object itself; later changes through either side are shared.
    explicit VTXStateMachine(std::shared_ptr<StateList> states);
    /// Adopts the list, then transitions to `initState`.
    VTXStateMachine(std::shared_ptr<StateList> states, std::string_view initState);
    virtual ~VTXStateMachine() = default;

    /// Appends the state unless this very object is already in the list.
    void Add(IVTXState* state);
    /// Removes the state if listed; `current` is left as it is.
    void Remove(IVTXState* state);
    /// Empties the list; `current` is left as it is.
    void Clear();
    /// The first state in list order with exactly this id, or null.
    IVTXState* Get(std::string_view id) const;

    /// Exits the current state (if any) and enters the one with that id, also when it is the
    /// current one. An id no state carries is refused with a warning and changes nothing.
    void TransitionToState(std::string_view id);

    /// The current state's update, then at most one transition it asks for.
    virtual void ManualUpdate();
    virtual void ManualLateUpdate();
    virtual void ManualFixedUpdate();

    /// The current state; null until the first transition.
    IVTXState* current() const { return current_; }
    const StateList& states() const { return *states_; }
    const std::shared_ptr<StateList>& stateList() const { return states_; }

protected:
    std::shared_ptr<StateList> states_;
    IVTXState* current_ = nullptr;
};

}  // namespace Veltrix
