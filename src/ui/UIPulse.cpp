/*
 * Computes the node's scale from the time since it was enabled, so each showing starts the pop
 * afresh.
 */
#include "ui/UIPulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/vec3.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

void UIPulse::OnEnable() {
    state_.shownAt = engine().time();
    LateUpdate();
}

void UIPulse::LateUpdate() {
    const float t = static_cast<float>(engine().time() - state_.shownAt);
    const float popLeft = popTime > 0.0f ? std::max(0.0f, 1.0f - t / popTime) : 0.0f;
    const float beat = period > 0.0f
                           ? 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * t / period)
                           : 0.0f;
    // With the defaults this gives 1.35 at first and 1.08 at 0.3 s, the top of a beat.
    const float s = 1.0f + pop * popLeft + amount * beat;
    node()->SetLocalScale(glm::vec3(s, s, 1.0f));
}
