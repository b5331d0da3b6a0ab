/*
 * Shows prepared rows of text in a panel and closes on a tap on the close mark or, in a headless
 * run, after a set time. The rows are fixed at construction; Draw lays them out anew from the
 * canvas size each time and keeps no layout between calls.
 */
#include "platform/services/ListOverlay.h"

#include <algorithm>

#include "platform/services/OverlayDrawing.h"

namespace sf {

ListOverlay::ListOverlay(std::string title, std::vector<Row> rows, std::string emptyText,
                         std::function<void()> onClosed)
    : title_(std::move(title)),
      rows_(std::move(rows)),
      emptyText_(std::move(emptyText)),
      onClosed_(std::move(onClosed)) {}

void ListOverlay::Update(float dt, bool headless) {
    elapsed_ += dt;
    if (headless && elapsed_ >= kHeadlessViewSeconds)
        Finish();
}

void ListOverlay::Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) {
    if (overlay::Hit(overlay::CloseButton(screen), press, release))
        Finish();
}

void ListOverlay::Closed() {
    // The callback is optional, and calling an empty std::function would throw.
    if (onClosed_)
        onClosed_();
}

void ListOverlay::Draw(Canvas2D& canvas) const {
    using namespace overlay;
    const glm::vec2 screen = canvas.size();
    const float u = Unit(screen);
    const Rect panel = Page(canvas);
    Label(canvas, title_, {panel.x, panel.y + u, panel.width, 2.4f * u}, 1.3f * u, kAccent, true);

    const float rowHeight = 2.0f * u;
    const float top = panel.y + 4.0f * u;
    // Counts whole rows above a bottom margin of one unit: a panel 30 units high leaves 25 below
    // the title, which is 12 rows of 2 units. At least one row is drawn, and rows beyond the fit
    // are left out.
    const int fit = std::max(1, static_cast<int>((panel.y + panel.height - u - top) / rowHeight));
    if (rows_.empty())
        Label(canvas, emptyText_, {panel.x, top, panel.width, rowHeight}, 0.85f * u, kMuted);
    for (int i = 0; i < std::min<int>(fit, static_cast<int>(rows_.size())); ++i) {
        const Row& row = rows_[static_cast<size_t>(i)];
        // The row takes 90 percent of its step, which leaves a gap between neighbouring
        // highlights.
        const Rect r{panel.x + u, top + i * rowHeight, panel.width - 2 * u, rowHeight * 0.9f};
        if (row.highlight)
            canvas.FillRect(r, Color(1.0f, 0.6f, 0.16f, 0.25f), 0.4f * u);
        Label(canvas, row.left, {r.x + 0.5f * u, r.y, r.width * 0.7f, r.height}, 0.85f * u, kText,
              row.highlight, TextAlign::Left);
        Label(canvas, row.right, {r.x + r.width * 0.5f, r.y, r.width * 0.5f - 0.5f * u, r.height},
              0.85f * u, kText, true, TextAlign::Right);
    }
    CloseMark(canvas, screen);
}

}  // namespace sf
