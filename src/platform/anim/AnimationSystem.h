#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace sf {

class Animator;
class Engine;

/// Advances every enabled animator in the engine's animation step, in the order they were
/// enabled. Animators enabled during the step wait for the next one.
class AnimationSystem final : public EngineSystem {
public:
    /// The engine's animation system, added on first use. Add it at start-up (before frames
    /// run) when the frame order of systems matters.
    static AnimationSystem& Of(Engine& engine);

    void Animate(float deltaTime) override;
    size_t animatorCount() const { return count_; }

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void Compact();

    std::vector<Animator*> animators_;  // null = unregistered during a step
    size_t count_ = 0;
    bool holes_ = false;
    bool stepping_ = false;
};

}  // namespace sf
