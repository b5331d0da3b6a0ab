#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "platform/core/Event.h"

namespace sf {
class Input;
}

/// Plays recorded controls back into a match: the run's loop takes each frame's time from
/// NextFrame and steps the engine by it, and right after the input system's poll the frame's
/// controls and pointer events replace whatever the devices said. Once the frames are used up
/// the devices steer again.
class ReplayPlayback {
public:
    /// `replay` must outlive the playback.
    ReplayPlayback(sf::Input& input, const Replay& replay);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    /// Moves on to the next recorded frame and returns its time, or none when all have played.
    std::optional<float> NextFrame();
    size_t framesPlayed() const { return next_; }
    bool finished() const { return next_ >= frames_.size(); }

private:
    sf::Input& input_;
    ReplayControls controls_;
    const std::vector<ReplayFrame>& frames_;
    const std::vector<ReplayPointer>& pointers_;
    size_t next_ = 0;
    const ReplayFrame* current_ = nullptr;
    size_t pointer_ = 0;  ///< the current frame's first pointer event
    sf::ListenerId pollListener_ = 0;
};
