/*
 * Runs a timed full-screen spot and reports how it ended. Update adds up the time and finishes the
 * spot at its full length, while Tap may end it sooner through the close button. Both set outcome_
 * before calling Finish, and Closed passes that value to the callback. Draw derives the animation,
 * countdown and bar from the same elapsed time and changes nothing.
 */
#include "platform/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/services/OverlayDrawing.h"

namespace sf {

// Negative times are raised to 0; a length of 0 finishes at the first Update with a non-negative
// step.
AdOverlay::AdOverlay(std::string placement, float length, float closeAfter, bool testMode,
                     std::function<void(Outcome)> onClosed)
    : placement_(std::move(placement)),
      length_(std::max(0.0f, length)),
      closeAfter_(std::max(0.0f, closeAfter)),
      testMode_(testMode),
      onClosed_(std::move(onClosed)) {}

void AdOverlay::Update(float dt, bool /*headless*/) {
    elapsed_ += dt;
    // The small margin absorbs rounding in the summed steps: with a length of 5, an elapsed time
    // of 4.99995 already counts as finished.
    if (elapsed_ >= length_ - 1e-4f) {
        outcome_ = Outcome::Finished;
        Finish();
    }
}

void AdOverlay::Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) {
    if (closeShown() && overlay::Hit(overlay::CloseButton(screen), press, release)) {
        // Closing a 15-second spot after 6 seconds reports Skipped.
        outcome_ = elapsed_ >= length_ ? Outcome::Finished : Outcome::Skipped;
        Finish();
    }
}

void AdOverlay::Closed() {
    if (onClosed_)
        onClosed_(outcome_);
}

void AdOverlay::Draw(Canvas2D& canvas) const {
    using namespace overlay;
    const glm::vec2 screen = canvas.size();
    // Margins, text and circles are sized in this unit, so the layout scales with the screen.
    const float u = Unit(screen);
    Backdrop(canvas);
    Label(canvas, testMode_ ? "TEST ADVERTISEMENT" : "ADVERTISEMENT",
          {u, u, screen.x - 2 * u, 2 * u}, 0.8f * u, kMuted, true, TextAlign::Left);

    // The spot itself: a glowing ember that breathes while the clock runs.
    const Rect panel = ContentPanel(screen);
    canvas.FillRect(panel, kPanel, u);
    const glm::vec2 centre{panel.centre().x, panel.y + panel.height * 0.4f};
    // Swings between 0 and 1 about once every 2.1 seconds (2 pi / 3).
    const float breath = 0.5f + 0.5f * std::sin(elapsed_ * 3.0f);
    // Drawn from the outside in, so the smaller, stronger rings lie on top: ring 4 has a radius of
    // 5.9 to 6.5 units at alpha 0.12, ring 1 has 2.6 to 3.2 units at 0.48.
    for (int ring = 4; ring >= 1; --ring) {
        const float radius = u * (1.5f + ring * 1.1f + breath * 0.6f);
        canvas.FillCircle(centre, radius,
                          Color(1.0f, 0.35f + 0.1f * ring, 0.1f, 0.12f * (5 - ring)));
    }
    canvas.FillCircle(centre, u * 1.6f, kAccent);
    Label(canvas, "STILLFIRE", {panel.x, panel.y + panel.height * 0.68f, panel.width, 2.2f * u},
          1.6f * u, kText, true);
    Label(canvas, "Freeze when the song stops.",
          {panel.x, panel.y + panel.height * 0.78f, panel.width, 1.6f * u}, 0.8f * u, kMuted);

    // Rounded up, so 4.2 seconds left shows 5, and 0 appears only when no time is left.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining())));
    Label(canvas, "Ends in " + std::to_string(seconds) + " s",
          {panel.x, panel.y + panel.height - 3.2f * u, panel.width, 1.6f * u}, 0.8f * u, kText);
    const Rect bar{panel.x + u, panel.y + panel.height - 1.4f * u, panel.width - 2 * u, 0.4f * u};
    canvas.FillRect(bar, Color(1.0f, 1.0f, 1.0f, 0.15f), bar.height * 0.5f);
    // A spot without length shows a full bar, which also avoids dividing by zero.
    const float done = length_ > 0.0f ? std::clamp(elapsed_ / length_, 0.0f, 1.0f) : 1.0f;
    canvas.FillRect({bar.x, bar.y, bar.width * done, bar.height}, kAccent, bar.height * 0.5f);

    // Until the button appears, its place shows the wait in whole seconds, rounded up: closeAfter_
    // 5 at 1.2 seconds shows 4.
    if (closeShown())
        CloseMark(canvas, screen);
    else
        Label(canvas, std::to_string(static_cast<int>(std::ceil(closeAfter_ - elapsed_))),
              CloseButton(screen), 0.9f * u, kMuted, true);
}

}  // namespace sf
