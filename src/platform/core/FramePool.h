#pragma once
#include <cstddef>

namespace sf {

/// Per-thread free lists of fixed-size blocks for coroutine frames. Blocks are rounded up to a
/// size class and kept for reuse; frames larger than the biggest class go to the heap.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Deallocate(void* p, std::size_t size);
    /// Blocks handed out and not yet returned on this thread (for tests and benchmarks).
    static std::size_t Outstanding();
};

}  // namespace sf
