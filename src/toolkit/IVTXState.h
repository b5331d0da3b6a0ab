#pragma once
#include <string>

namespace Veltrix {

/// One state of a VTXStateMachine, found by its id. The owner's machine calls the hooks while
/// the state is current; the state asks to leave through IsTransition.
class IVTXState {
public:
    virtual ~IVTXState() = default;

    /// The state's name, unique within one machine (e.g. "idle", "run").
    virtual const std::string& id() const = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    /// Once per frame while current.
    virtual void OnUpdate() = 0;
    /// Once per frame, late, while current.
    virtual void OnLateUpdate() = 0;
    /// Once per physics step while current.
    virtual void OnFixedUpdate() = 0;
    /// Asked after every OnUpdate: true and the next state's id in `id` to leave, else false
    /// (and `id` left empty).
    virtual bool IsTransition(std::string& id) = 0;
};

}  // namespace Veltrix
