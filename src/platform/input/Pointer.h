#pragma once
#include <glm/vec2.hpp>

namespace sf {

/// One mouse button press or touch as seen in the current frame. Positions are screen pixels,
/// origin top-left, y down.
struct Pointer {
    int id = 0;
    glm::vec2 position{0.0f};
    /// Where it went down.
    glm::vec2 pressPosition{0.0f};
    /// Movement since the previous frame.
    glm::vec2 delta{0.0f};
    /// Went down this frame.
    bool down = false;
    /// Still pressed at the end of this frame's events.
    bool held = false;
    /// Released (or cancelled) this frame; the pointer is gone next frame.
    bool up = false;
    /// Taken away by the system rather than lifted; `up` is set too.
    bool cancelled = false;
};

}  // namespace sf
