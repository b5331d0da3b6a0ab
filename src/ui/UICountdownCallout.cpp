/*
 * Works out its phase each frame from the clock label's text. Text without a colon is mirrored;
 * the first text with a colon after that starts the call, which runs for goSeconds and then sets
 * done, after which nothing more is shown.
 */
#include "ui/UICountdownCallout.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

void UICountdownCallout::Awake() {
    Show(false);
}

void UICountdownCallout::Show(bool shown) {
    if (sf::ui::Text* l = label.get())
        l->node()->SetActive(shown);
}

void UICountdownCallout::LateUpdate() {
    const sf::ui::Text* from = source.get();
    sf::ui::Text* to = label.get();
    if (!from || !to || state_.done)
        return;
    const bool time = from->text.find(':') != std::string::npos;
    if (!time) {
        // An empty label hides the callout and also clears counting, so a time that follows it
        // directly starts no call.
        state_.counting = !from->text.empty();
        Show(state_.counting);
        if (to->text != from->text)
            to->text = from->text;
        to->color = from->color;
        return;
    }
    if (!state_.counting) {  // a time from the start: nothing to call
        Show(false);
        return;
    }
    const double now = engine().time();
    if (state_.goAt < 0.0) {
        state_.goAt = now;
        to->text = goText;
        to->color = goColor;
        Show(true);
    }
    // A duration of zero or less counts as already over, which also avoids dividing by zero.
    const float t = goSeconds > 0.0f ? static_cast<float>(now - state_.goAt) / goSeconds : 1.0f;
    if (t >= 1.0f) {
        Show(false);
        state_.done = true;
        return;
    }
    // Halfway, at t = 0.5, alpha is 0.75 and the scale below is 1.15: the fade starts slowly while
    // the growth is even.
    if (sf::ui::CanvasGroup* g = group.get())
        g->alpha = 1.0f - t * t;
    const float s = 1.0f + 0.3f * t;
    to->node()->SetLocalScale(glm::vec3(s, s, 1.0f));
}
