/*
 * Reads the system clock, so values can jump when it is adjusted.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace sf {

int64_t Clock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace sf
