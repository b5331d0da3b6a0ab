#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf {

class Node;
class Engine;
class Collider;  // defined by the physics layer

/// The per-frame hooks the engine calls only on the components whose class implements them.
enum class Hook : uint8_t {
    FixedUpdate = 0,
    Update = 1,
    LateUpdate = 2,
};
inline constexpr int kHookCount = 3;
inline constexpr uint8_t HookBit(Hook h) {
    return static_cast<uint8_t>(1u << static_cast<int>(h));
}
inline constexpr uint8_t kAllHooks = (1u << kHookCount) - 1;

/// Declares the clone operation, the type name and the per-frame hooks of a component class.
/// Put it in the public part of every concrete component; the copy constructor does the cloning.
#define SF_COMPONENT(Type)                                                                  \
    std::unique_ptr<::sf::Component> Clone() const override {                               \
        return std::make_unique<Type>(*this);                                               \
    }                                                                                       \
    std::string_view TypeName() const override {                                            \
        return #Type;                                                                       \
    }                                                                                       \
    uint8_t ImplementedHooks() const override {                                             \
        return ::sf::HooksDeclaredBy<decltype(&Type::FixedUpdate), decltype(&Type::Update), \
                                     decltype(&Type::LateUpdate)>();                        \
    }

/// A behaviour attached to a node. The engine calls the hooks in the frame order: Awake when the
/// node is first active, OnEnable/OnDisable as it becomes active or enabled and back, Start
/// before its first update, then FixedUpdate per fixed step, Update and LateUpdate per frame,
/// and OnDestroy when it goes. The three per-frame hooks cost nothing to a class that does not
/// override them: the engine calls each only on the components that implement it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // copies settings, not attachment or run-time state
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual std::unique_ptr<Component> Clone() const;
    virtual std::string_view TypeName() const { return "Component"; }
    /// The HookBits of the per-frame hooks the class overrides (SF_COMPONENT works them out);
    /// a class without the macro gets every hook called, as it cannot say.
    virtual uint8_t ImplementedHooks() const { return kAllHooks; }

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
    uint8_t hooks_ = 0;                    // ImplementedHooks, taken when it went live
    uint32_t listIndex_ = 0;               // position in the engine's update list
    uint32_t hookIndex_[kHookCount] = {};  // position in each hook's list
    uint32_t routineHead_ = 0;             // first routine record owned, 0 = none
};

/// The hooks a class overrides, from the types of &Type::FixedUpdate, &Type::Update and
/// &Type::LateUpdate: each names the class that declares the hook Type has, which is Component
/// itself when nobody overrode it.
template <class Fixed, class Frame, class Late>
constexpr uint8_t HooksDeclaredBy() {
    using Base = void (Component::*)();
    return (std::is_same_v<Fixed, Base> ? 0 : HookBit(Hook::FixedUpdate)) |
           (std::is_same_v<Frame, Base> ? 0 : HookBit(Hook::Update)) |
           (std::is_same_v<Late, Base> ? 0 : HookBit(Hook::LateUpdate));
}

}  // namespace sf
