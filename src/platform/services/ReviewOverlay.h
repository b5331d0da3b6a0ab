#pragma once
#include <functional>

#include "platform/render/Canvas2D.h"
#include "platform/services/Overlay.h"

namespace sf {

/// The local review prompt: five stars to rate the game and a "Not now" button.
class ReviewOverlay final : public Overlay {
public:
    /// Called with the rating, 1 to 5, or 0 when the player declined.
    explicit ReviewOverlay(std::function<void(int rating)> onClosed);

    void Update(float dt, bool headless) override;
    void Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) override;
    void Draw(Canvas2D& canvas) const override;
    void Closed() override;

    /// The star button of a rating (1 to 5) and the decline button.
    static Rect StarButton(glm::vec2 screen, int rating);
    static Rect NotNowButton(glm::vec2 screen);

private:
    std::function<void(int)> onClosed_;
    int rating_ = 0;
    float elapsed_ = 0.0f;
};

}  // namespace sf
