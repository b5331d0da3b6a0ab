#include "platform/services/ServiceLoop.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"

namespace sf {

void ServiceLoop::Post(std::function<void()> call, double delaySeconds) {
    pending_.push_back({engine_.frameCount(), engine_.unscaledTime() + std::max(0.0, delaySeconds),
                        nextOrder_++, std::move(call)});
}

void ServiceLoop::RunDue() {
    const uint64_t frame = engine_.frameCount();
    const double now = engine_.unscaledTime() + 1e-9;
    // Calls posted by the calls that run now carry this frame, so they wait for a later one.
    std::vector<Pending> batch;
    batch.swap(running_);
    batch.clear();
    const auto keep =
        std::stable_partition(pending_.begin(), pending_.end(),
                              [&](const Pending& p) { return !(p.frame < frame && p.due <= now); });
    std::move(keep, pending_.end(), std::back_inserter(batch));
    pending_.erase(keep, pending_.end());
    std::sort(batch.begin(), batch.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : batch)
        p.call();
    batch.clear();
    running_.swap(batch);  // keeps the capacity for the next frame
}

}  // namespace sf
