#include "app/replay/ReplayPlayback.h"

#include "platform/input/Input.h"

ReplayPlayback::ReplayPlayback(sf::Input& input, const Ingame& match,
                               const std::vector<ReplayFrame>& frames)
    : input_(input), controls_(input, match), frames_(frames) {
    pollListener_ = input_.onPolled.AddListener([this] {
        if (current_)
            controls_.Apply(*current_);
    });
}

ReplayPlayback::~ReplayPlayback() {
    input_.onPolled.RemoveListener(pollListener_);
}

std::optional<float> ReplayPlayback::NextFrame() {
    if (next_ >= frames_.size()) {
        current_ = nullptr;
        return std::nullopt;
    }
    current_ = &frames_[next_++];
    return current_->deltaTime;
}
