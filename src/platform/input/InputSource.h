#pragma once
#include <vector>

#include "platform/input/InputEvent.h"

namespace sf {

/// What a source may need to know when it is polled.
struct InputPollContext {
    /// Unscaled engine time at the start of the frame, seconds.
    double time = 0;
    /// Current screen size, pixels (touch positions arrive normalised from some systems).
    int screenWidth = 0;
    int screenHeight = 0;
};

/// Produces input events once per frame: the window system, a script, a replay.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Appends the events that happened since the last poll, oldest first.
    virtual void Poll(const InputPollContext& context, std::vector<InputEvent>& out) = 0;
};

}  // namespace sf
