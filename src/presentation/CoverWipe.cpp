/*
 * Turns the state and time of the animator's layer 0 into one closed share on every late update,
 * then writes it to the panels' fill and, delayed, to the emblem's alpha.
 */
#include "presentation/CoverWipe.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace {
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

float CoverWipe::Closed() const {
    const sf::Animator* a = animator.get();
    const sf::AnimationClip* clip = a ? a->GetCurrentClip(0) : nullptr;
    if (!clip)
        return 0.0f;
    // Complete on the clip's last frame, where the cover reports itself closed or open.
    const float last = clip->length - 1.0f / std::max(clip->frameRate, 1.0f);
    // A one-frame clip makes last 0 and counts as complete at once, which also avoids dividing by
    // zero.
    const float t = last > 0.0f ? std::min(a->GetTime(0) / last, 1.0f) : 1.0f;
    if (a->IsInState("idle_to_transition"))
        return Ease(t);
    if (a->IsInState("transition_idle"))
        return 1.0f;
    if (a->IsInState("transition_idle_to_finish"))
        return 1.0f - Ease(t);
    return 0.0f;
}

void CoverWipe::LateUpdate() {
    const float closed = Closed();
    for (const sf::Ref<sf::ui::Image>& panel : panels)
        if (sf::ui::Image* image = panel.get())
            image->fillAmount = closed;
    // The emblem stays invisible up to half closed; at 0.75 it gets Ease(0.5) = 0.5.
    if (sf::ui::CanvasGroup* group = emblem.get())
        group->alpha = Ease((closed - 0.5f) * 2.0f);
}
