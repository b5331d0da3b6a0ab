#pragma once
#include <memory>

#include "app/replay/Replay.h"

/// The way a recorded runner went, for a ghost to follow: its pose at any moment of the race.
/// Between two kept poses the runner goes in a straight line and turns the short way round;
/// before the first it stands at the first, after the last at the last.
class GhostTrack {
public:
    GhostTrack() = default;
    /// The track of `replay`, which it keeps.
    explicit GhostTrack(std::shared_ptr<const Replay> replay) : replay_(std::move(replay)) {}

    bool empty() const { return !replay_ || replay_->track.empty(); }
    /// The pose `seconds` after the start signal (its `time` set to that). A default pose when
    /// empty.
    ReplayPose At(float seconds) const;
    /// Seconds from the start signal to the last kept pose.
    float endTime() const { return empty() ? 0.0f : replay_->track.back().time; }
    const Replay* replay() const { return replay_.get(); }

private:
    std::shared_ptr<const Replay> replay_;
};
