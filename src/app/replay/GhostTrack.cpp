#include "app/replay/GhostTrack.h"

#include <algorithm>
#include <cmath>

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// From heading `a` towards `b` (degrees) the short way round, kept within -180 to 180.
float LerpHeading(float a, float b, float t) {
    float turn = std::fmod(b - a, 360.0f);
    if (turn > 180.0f)
        turn -= 360.0f;
    else if (turn < -180.0f)
        turn += 360.0f;
    float h = a + turn * t;
    if (h > 180.0f)
        h -= 360.0f;
    else if (h < -180.0f)
        h += 360.0f;
    return h;
}

}  // namespace

ReplayPose GhostTrack::At(float seconds) const {
    if (empty())
        return ReplayPose{seconds};
    const std::vector<ReplayPose>& track = replay_->track;
    // The first pose kept after that moment; the one before it is the last one at or before.
    const auto after =
        std::upper_bound(track.begin(), track.end(), seconds,
                         [](float t, const ReplayPose& pose) { return t < pose.time; });
    ReplayPose pose;
    if (after == track.begin()) {
        pose = track.front();
    } else if (after == track.end()) {
        pose = track.back();
    } else {
        const ReplayPose& a = *(after - 1);
        const ReplayPose& b = *after;
        // b.time > seconds >= a.time, so the span is never empty.
        const float t = (seconds - a.time) / (b.time - a.time);
        pose = {seconds, Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t),
                LerpHeading(a.heading, b.heading, t)};
    }
    pose.time = seconds;
    return pose;
}
