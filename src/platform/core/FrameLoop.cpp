#include "platform/core/FrameLoop.h"

#include <memory>
#include <thread>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace sf {

#if defined(__EMSCRIPTEN__)

namespace {

void BrowserFrame(void* argument) {
    auto* loop = static_cast<FrameLoop*>(argument);
    if (loop->step())
        return;
    emscripten_cancel_main_loop();
    std::unique_ptr<FrameLoop> ended(loop);
    if (ended->end)
        ended->end();
}

}  // namespace

void RunFrames(FrameLoop loop) {
    // 0 frames a second: the browser's requestAnimationFrame. The loop is not simulated as
    // infinite, so the caller's stack unwinds normally when this returns.
    emscripten_set_main_loop_arg(BrowserFrame, new FrameLoop(std::move(loop)), 0, false);
}

bool FramesRunAfterReturn() {
    return true;
}

#else

void RunFrames(FrameLoop loop) {
    while (loop.step())
        if (const auto due = loop.due ? loop.due() : std::nullopt)
            std::this_thread::sleep_until(*due);
    if (loop.end)
        loop.end();
}

bool FramesRunAfterReturn() {
    return false;
}

#endif

}  // namespace sf
