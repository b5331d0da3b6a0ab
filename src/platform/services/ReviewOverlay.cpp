/*
 * Shows the star rating page and reports one number when it closes. StarButton and NotNowButton
 * compute the layout from the screen size, and both Tap and Draw use them, so what is painted and
 * what can be pressed stay in step. A tap stores the rating and calls Finish; Closed then passes
 * the stored value to the callback.
 */
#include "platform/services/ReviewOverlay.h"

#include "platform/services/OverlayDrawing.h"

namespace sf {

ReviewOverlay::ReviewOverlay(std::function<void(int)> onClosed) : onClosed_(std::move(onClosed)) {}

Rect ReviewOverlay::StarButton(glm::vec2 screen, int rating) {
    const Rect panel = overlay::ContentPanel(screen);
    const float u = overlay::Unit(screen);
    const float side = 2.6f * u;
    const float gap = 0.4f * u;
    // The row is five stars and four gaps wide, centred on the panel. With u = 10 a side is 26 and
    // a gap 4, so the row is 146 wide and star 3 starts 13 left of the centre.
    const float left = panel.centre().x - (5 * side + 4 * gap) * 0.5f;
    return {left + (rating - 1) * (side + gap), panel.centre().y - side * 0.5f, side, side};
}

Rect ReviewOverlay::NotNowButton(glm::vec2 screen) {
    const Rect panel = overlay::ContentPanel(screen);
    const float u = overlay::Unit(screen);
    return {panel.centre().x - 4.0f * u, panel.y + panel.height - 4.0f * u, 8.0f * u, 2.4f * u};
}

void ReviewOverlay::Update(float dt, bool headless) {
    elapsed_ += dt;
    // A headless run has nobody to tap, so the page ends by itself and reports 0 unless a star was
    // hit.
    if (headless && elapsed_ >= kHeadlessViewSeconds)
        Finish();
}

void ReviewOverlay::Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) {
    for (int rating = 1; rating <= 5; ++rating) {
        if (overlay::Hit(StarButton(screen, rating), press, release)) {
            // Stored before Finish so that Closed reports the chosen star; declining leaves it at
            // 0.
            rating_ = rating;
            Finish();
            return;
        }
    }
    if (overlay::Hit(NotNowButton(screen), press, release))
        Finish();
}

void ReviewOverlay::Closed() {
    if (onClosed_)
        onClosed_(rating_);
}

void ReviewOverlay::Draw(Canvas2D& canvas) const {
    using namespace overlay;
    const glm::vec2 screen = canvas.size();
    const float u = Unit(screen);
    const Rect panel = Page(canvas);
    Label(canvas, "Enjoying Stillfire?", {panel.x, panel.y + 2 * u, panel.width, 2.4f * u},
          1.3f * u, kText, true);
    Label(canvas, "Tap a star to rate the game.",
          {panel.x, panel.y + 4.6f * u, panel.width, 1.6f * u}, 0.85f * u, kMuted);
    for (int rating = 1; rating <= 5; ++rating) {
        const Rect r = StarButton(screen, rating);
        canvas.FillCircle(r.centre(), r.width * 0.5f, Color(1.0f, 1.0f, 1.0f, 0.08f));
        Label(canvas, "\xE2\x98\x85", r, r.height * 0.8f, kAccent, true);  // black star
    }
    Button(canvas, NotNowButton(screen), "Not now", Color(1.0f, 1.0f, 1.0f, 0.16f));
}

}  // namespace sf
