#pragma once
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf {

class Node;
class Engine;
class Collider;  // defined by the physics layer

/// Declares the clone operation and the type name of a component class. Put it in the public
/// part of every concrete component; the copy constructor does the cloning, so authored
/// settings are plain members and run-time state sits in a FreshOnCopy member.
#define SF_COMPONENT(Type)                                    \
    std::unique_ptr<::sf::Component> Clone() const override { \
        return std::make_unique<Type>(*this);                 \
    }                                                         \
    std::string_view TypeName() const override {              \
        return #Type;                                         \
    }

/// A behaviour attached to a node. The engine calls the hooks in the frame order: Awake when the
/// node is first active, OnEnable/OnDisable as it becomes active or enabled and back, Start
/// before its first update, then FixedUpdate per fixed step, Update and LateUpdate per frame,
/// and OnDestroy when it goes.
class Component : public Object {
public:
    Component() = default;
    // The copy is attached to no node: the update list and routines are the original's.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual std::unique_ptr<Component> Clone() const;
    /// Right after this component was copied from another (a template cloned into a scene),
    /// before the copy is placed: prepares what its settings call for and a copy does not take
    /// over, such as room for its particles. Run-time state starts fresh by itself.
    virtual void OnCopied() {}
    virtual std::string_view TypeName() const { return "Component"; }

    Node* node() const { return node_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    /// Runs the routine's body at once up to its first wait. A component on an inactive node
    /// starts nothing and gets an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// After the node or one of its ancestors was moved to another parent.
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Engine;
    friend class RoutineScheduler;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // in the engine's update list
    bool destroyPending_ = false;
    uint32_t listIndex_ = 0;    // position in the engine's update list
    uint32_t routineHead_ = 0;  // first routine record owned, 0 = none
};

}  // namespace sf
