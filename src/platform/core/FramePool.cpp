#include "platform/core/FramePool.h"

#include <new>
#include <vector>

namespace sf {
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB per frame
/// Blocks made at once when a class runs dry: a busy frame's many routines of one kind (an
/// event delivery per runner) find their frames without asking the heap again.
constexpr std::size_t kBlocksPerSlab = 32;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* heads[kClasses] = {};
    std::vector<void*> owned;  // every slab ever made, freed when the thread ends
    std::size_t outstanding = 0;
    ~Pools() {
        for (void* p : owned)
            ::operator delete(p);
    }
};
thread_local Pools pools;

std::size_t ClassOf(std::size_t size) {
    return (size + kGranule - 1) / kGranule - 1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses)
        return ::operator new(size);
    ++pools.outstanding;
    if (FreeBlock* b = pools.heads[c]) {
        pools.heads[c] = b->next;
        return b;
    }
    const std::size_t block = (c + 1) * kGranule;
    char* slab = static_cast<char*>(::operator new(block* kBlocksPerSlab));
    pools.owned.push_back(slab);
    for (std::size_t i = kBlocksPerSlab - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = pools.heads[c];
        pools.heads[c] = b;
    }
    return slab;
}

void FramePool::Deallocate(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    --pools.outstanding;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = pools.heads[c];
    pools.heads[c] = b;
}

std::size_t FramePool::Outstanding() {
    return pools.outstanding;
}

}  // namespace sf
