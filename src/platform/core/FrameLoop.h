#pragma once
#include <chrono>
#include <functional>
#include <optional>

namespace sf {

/// A run's frames, driven by whoever the platform lets drive them.
struct FrameLoop {
    using Clock = std::chrono::steady_clock;
    /// One frame; false once the run is over.
    std::function<bool()> step;
    /// When the next frame should start; none for at once (the desktop waits till then).
    std::function<std::optional<Clock::time_point>()> due;
    /// After the last frame.
    std::function<void()> end;
};

/// Runs the loop's frames to their end. On the desktop this blocks, waiting between frames
/// until each is due, and calls `end` before it returns. In the browser every frame is one of
/// the page's animation frames (the browser sets the pace, and hidden pages get none), so it
/// returns at once and the frames go on after the caller has returned to the browser.
void RunFrames(FrameLoop loop);

/// Whether RunFrames returns before the frames have run (the browser).
bool FramesRunAfterReturn();

}  // namespace sf
