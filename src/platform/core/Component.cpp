/*
 * Connects a component to its node's engine, which keeps the update list and runs the routines.
 * Enabling and disabling move the component in or out of that list and call the matching hook. The
 * routine calls check for a node first, but engine() does not, so it needs an attached component.
 */
#include "platform/core/Component.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace sf {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    if (node_) {
        Engine& e = node_->engine();
        // The engine is reached through the node, so the node must still be usable when an
        // attached component is destroyed.
        if (routineHead_) e.routines().StopAll(this);
        if (live_) e.MakeDead(this);
    }
}

std::unique_ptr<Component> Component::Clone() const {
    Log::Error(std::string("[Clone] component type '") + std::string(TypeName()) +
               "' cannot be cloned");
    return nullptr;
}

Engine& Component::engine() const { return node_->engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored by now; for an inactive node only the list change and the hook
    // are left out.
    if (!node_ || !node_->activeInHierarchy() || destroyPending_) return;
    Engine& e = engine();
    if (enabled && !live_) {
        e.MakeLive(this);
        OnEnable();
    } else if (!enabled && live_) {
        e.MakeDead(this);
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!node_ || !node_->activeInHierarchy()) {
        Log::Warning(std::string("[Routine] not started: '") + (node_ ? node_->name() : "?") +
                     "' is inactive");
        return {};
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (node_) engine().routines().Stop(handle);
    // Emptied even without a node, so the caller is not left with a stale handle.
    handle = {};
}

void Component::StopAllRoutines() {
    if (node_ && routineHead_) engine().routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return node_ && node_->engine().routines().IsRunning(handle);
}

}  // namespace sf
