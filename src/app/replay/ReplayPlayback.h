#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "platform/core/Event.h"

class Ingame;
namespace sf {
class Input;
}

/// Plays recorded controls back into a match: the run's loop takes each frame's time from
/// NextFrame and steps the engine by it, and right after the input system's poll the frame's
/// controls replace whatever the devices said. Once the frames are used up the devices steer
/// again.
class ReplayPlayback {
public:
    /// `frames` must outlive the playback.
    ReplayPlayback(sf::Input& input, const Ingame& match, const std::vector<ReplayFrame>& frames);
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
    size_t next_ = 0;
    const ReplayFrame* current_ = nullptr;
    sf::ListenerId pollListener_ = 0;
};
