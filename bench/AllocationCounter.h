#pragma once
#include <cstddef>

namespace bench {
/// Heap allocations made by this process so far, on every thread: each call of malloc, calloc,
/// realloc (with a size), aligned_alloc, posix_memalign, memalign, valloc and pvalloc, so the
/// STL's operator new, Bullet's btAlignedAlloc and C libraries all count. The executable that
/// links AllocationCounter.cpp interposes those functions (under AddressSanitizer, which owns
/// them, the counter rides on its allocation hooks instead).
std::size_t AllocationCount();
/// Calls of free (and realloc to size 0) with a pointer, on every thread.
std::size_t FreeCount();
}  // namespace bench
