#pragma once

namespace sf {

class Engine;

/// A subsystem driven by the engine's frame (physics, animation, input, rendering, scene
/// loading). Each hook runs at its place in the frame, systems in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// 1: before anything else in the frame.
    virtual void PollInput() {}
    /// 3: once per fixed step, after the components' fixed updates and fixed-step routines.
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    /// 7: after frame routines, before late updates.
    virtual void Animate(float /*deltaTime*/) {}
    /// 9: drawing; not called in a headless run.
    virtual void Draw() {}
    /// 11: after deferred destruction.
    virtual void EndFrame() {}
};

}  // namespace sf
