#pragma once
#include <glm/vec2.hpp>

namespace sf {

class Canvas2D;

/// A full-screen view a service shows over the game (an advertisement, the leaderboard, the
/// review prompt). It runs on unscaled time; with nobody to see it (a headless run) it comes
/// to its end by itself, so bots and tests play through it.
class Overlay {
public:
    /// Seconds a view that waits for the player stays up in a headless run.
    static constexpr float kHeadlessViewSeconds = 3.0f;

    virtual ~Overlay() = default;

    /// Advances by `dt` unscaled seconds.
    virtual void Update(float dt, bool headless) = 0;
    /// A press at `press` released at `release`, on a screen of `screen` units.
    virtual void Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) = 0;
    /// Draws over the whole canvas.
    virtual void Draw(Canvas2D& canvas) const = 0;
    /// Called once, after the overlay has finished and left the screen.
    virtual void Closed() = 0;

    bool finished() const { return finished_; }

protected:
    void Finish() { finished_ = true; }

private:
    bool finished_ = false;
};

}  // namespace sf
