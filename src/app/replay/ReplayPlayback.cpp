#include "app/replay/ReplayPlayback.h"

#include <algorithm>

#include "platform/input/Input.h"

ReplayPlayback::ReplayPlayback(sf::Input& input, const Replay& replay)
    : input_(input), controls_(input), frames_(replay.frames), pointers_(replay.pointers) {
    input_.SetDevicePointers(false);
    pollListener_ = input_.onPolled.AddListener([this] {
        if (!current_)
            return;
        const size_t count = std::min<size_t>(current_->pointerCount, pointers_.size() - pointer_);
        controls_.Apply(*current_, std::span(pointers_).subspan(pointer_, count));
    });
}

ReplayPlayback::~ReplayPlayback() {
    input_.onPolled.RemoveListener(pollListener_);
    input_.SetDevicePointers(true);
}

std::optional<float> ReplayPlayback::NextFrame() {
    if (current_)
        pointer_ = std::min(pointer_ + current_->pointerCount, pointers_.size());
    if (next_ >= frames_.size()) {
        if (current_)
            input_.SetDevicePointers(true);
        current_ = nullptr;
        return std::nullopt;
    }
    current_ = &frames_[next_++];
    return current_->deltaTime;
}
