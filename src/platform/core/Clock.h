#pragma once
#include <cstdint>

namespace sf {

/// Wall-clock time, replaceable so tests and replays control "now".
class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since the Unix epoch, UTC.
    virtual int64_t UtcNowMs() const;
};

/// A clock that stands still until moved; for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(int64_t utcMs = 1'700'000'000'000) : now_(utcMs) {}
    int64_t UtcNowMs() const override { return now_; }
    void Set(int64_t utcMs) { now_ = utcMs; }
    void Advance(int64_t ms) { now_ += ms; }

private:
    int64_t now_;
};

}  // namespace sf
