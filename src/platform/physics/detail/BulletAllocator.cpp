#include "platform/physics/detail/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace sf::detail {
namespace {

// Each block starts with a header holding its size class (0: a big block, never cached);
// 16 bytes keep the caller's part as aligned as malloc's. Bullet aligns within the block
// itself, so no further alignment is needed here.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // classes 1..63: up to 1008 bytes
constexpr std::size_t kCachedBytesPerClass = 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* head[kClasses] = {};
    uint32_t count[kClasses] = {};
};

// Trivially destructible, so frees that come after the thread's cleanup (objects destroyed by
// later exit handlers) still find `closed` and go straight to free().
thread_local Lists lists;
thread_local bool closed = false;

struct Release {
    ~Release() {
        for (std::size_t c = 1; c < kClasses; ++c) {
            while (FreeBlock* b = lists.head[c]) {
                lists.head[c] = b->next;
                std::free(reinterpret_cast<char*>(b) - kHeader);
            }
            lists.count[c] = 0;
        }
        closed = true;
    }
};
thread_local Release release;

uint32_t& ClassOf(void* block) {
    return *static_cast<uint32_t*>(block);
}

void* Allocate(std::size_t size) {
    const std::size_t c = (size + kGranule - 1) / kGranule;
    if (c == 0 || c >= kClasses) {
        void* block = std::malloc(size + kHeader);
        if (!block)
            return nullptr;
        ClassOf(block) = 0;
        return static_cast<char*>(block) + kHeader;
    }
    (void)&release;  // registers the cleanup of this thread's lists
    if (FreeBlock* b = lists.head[c]) {
        lists.head[c] = b->next;
        --lists.count[c];
        return b;
    }
    void* block = std::malloc(c * kGranule + kHeader);
    if (!block)
        return nullptr;
    ClassOf(block) = static_cast<uint32_t>(c);
    return static_cast<char*>(block) + kHeader;
}

bool Full(uint32_t c) {
    return lists.count[c] * c * kGranule >= kCachedBytesPerClass;
}

void Free(void* p) {
    if (!p)
        return;
    char* block = static_cast<char*>(p) - kHeader;
    const uint32_t c = ClassOf(block);
    if (c == 0 || closed || Full(c)) {
        std::free(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = lists.head[c];
    lists.head[c] = b;
    ++lists.count[c];
}

}  // namespace

void KeepFreeBulletBlocks(std::size_t bytes, std::size_t alignment, std::size_t count) {
    // What btAlignedAlloc asks its allocator for: room to align and to note the block.
    const std::size_t size = bytes + sizeof(void*) + (alignment - 1);
    const std::size_t c = (size + kGranule - 1) / kGranule;
    if (c == 0 || c >= kClasses || closed)
        return;
    (void)&release;
    while (lists.count[c] < count && !Full(static_cast<uint32_t>(c))) {
        void* block = std::malloc(c * kGranule + kHeader);
        if (!block)
            return;
        ClassOf(block) = static_cast<uint32_t>(c);
        Free(static_cast<char*>(block) + kHeader);
    }
}

void InstallBulletAllocator() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

namespace {
// In before main: components make their Bullet objects as they are made, also before (or
// without) a physics world, and a block must go back to the allocator it came from.
[[maybe_unused]] const bool installedAtStart = (InstallBulletAllocator(), true);
}  // namespace

}  // namespace sf::detail
