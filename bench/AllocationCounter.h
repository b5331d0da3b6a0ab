#pragma once
#include <cstddef>

namespace bench {
/// Heap allocations made by this process so far (operator new is hooked in AllocationCounter.cpp).
std::size_t AllocationCount();
}  // namespace bench
