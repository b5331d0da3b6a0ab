#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace sf {

class Engine;

/// The queue through which the local services answer: a posted call runs on the engine's
/// thread, at the start of a later frame than the one that posted it, once its delay of
/// unscaled seconds has passed. Calls due in the same frame run in the order posted.
class ServiceLoop {
public:
    explicit ServiceLoop(const Engine& engine) : engine_(engine) {}

    void Post(std::function<void()> call, double delaySeconds = 0.0);
    /// Runs the calls that are due (the services system calls it at the start of a frame).
    void RunDue();
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Pending {
        uint64_t frame;  ///< posted in this frame
        double due;      ///< unscaled time
        uint64_t order;
        std::function<void()> call;
    };

    const Engine& engine_;
    std::vector<Pending> pending_;
    std::vector<Pending> running_;
    uint64_t nextOrder_ = 0;
};

}  // namespace sf
