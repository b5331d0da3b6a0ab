/*
 * Steps the enabled animators in the order they registered. Each animator stores its slot in the
 * list, so leaving just nulls that slot and marks a hole; the list is closed up after a step or
 * before a later registration.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace sf {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (AnimationSystem* s = engine.GetSystem<AnimationSystem>())
        return *s;
    return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Animate(float deltaTime) {
    stepping_ = true;
    // The count is fixed first, so animators added by event receivers wait for the next step.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i])
            a->Advance(deltaTime);
    stepping_ = false;
    if (holes_)
        Compact();
}

void AnimationSystem::Register(Animator& animator) {
    if (animator.playback_.system == this)
        return;
    // Closing up during a step would shift entries under Animate's index and skip some.
    if (holes_ && !stepping_)
        Compact();
    animator.playback_.system = this;
    animator.playback_.systemIndex = static_cast<uint32_t>(animators_.size());
    animators_.push_back(&animator);
    ++count_;
}

void AnimationSystem::Unregister(Animator& animator) {
    if (animator.playback_.system != this)
        return;
    animator.playback_.system = nullptr;
    if (animator.playback_.systemIndex < animators_.size() &&
        animators_[animator.playback_.systemIndex] == &animator)
        animators_[animator.playback_.systemIndex] = nullptr;
    holes_ = true;
    --count_;
}

void AnimationSystem::Compact() {
    // [A, null, C] becomes [A, C], and C's stored slot changes from 2 to 1.
    size_t w = 0;
    for (Animator* a : animators_) {
        if (!a)
            continue;
        a->playback_.systemIndex = static_cast<uint32_t>(w);
        animators_[w++] = a;
    }
    animators_.resize(w);
    holes_ = false;
}

}  // namespace sf
