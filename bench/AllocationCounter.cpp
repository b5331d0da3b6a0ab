// Counts heap allocations where they all meet: the C allocator. Counting operator new alone
// misses Bullet (btAlignedAlloc calls malloc) and C libraries; counting here catches those and
// the STL alike. glibc lets a program interpose its allocator (its own internal calls go
// through the same symbols), and the __libc_* entry points reach the real one underneath.
// AddressSanitizer already interposes these functions, so a sanitized build counts through the
// allocation hooks the sanitizer offers instead.
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace {
std::atomic<std::size_t> allocations{0};
std::atomic<std::size_t> frees{0};

void CountAllocation() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}
void CountFree() {
    frees.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace bench {
std::size_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
std::size_t FreeCount() {
    return frees.load(std::memory_order_relaxed);
}
}  // namespace bench

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STILLFIRE_COUNT_THROUGH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define STILLFIRE_COUNT_THROUGH_ASAN 1
#endif

#ifdef STILLFIRE_COUNT_THROUGH_ASAN

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
void OnFree(const volatile void* p) {
    if (p)
        CountFree();
}
// Installed during static initialisation, before main and before any Bullet object exists.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);

void* malloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    CountAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    if (size == 0 && p)
        CountFree();  // glibc frees the block
    else
        CountAllocation();
    return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, bytes);
}

void free(void* p) noexcept {
    if (p)
        CountFree();
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    CountAllocation();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    CountAllocation();
    return __libc_pvalloc(size);
}
}  // extern "C"

#endif
