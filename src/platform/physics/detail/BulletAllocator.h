#pragma once
// Private to the physics layer.
#include <cstddef>

namespace sf::detail {

/// Routes Bullet's allocations (btAlignedAlloc) through free lists kept per thread, by size in
/// steps of 16 bytes up to 1 KiB, so what Bullet frees and asks for again as objects leave and
/// join the world and its broadphase moves proxies between its trees comes back from the list
/// instead of the C allocator. Bigger blocks go straight to malloc. A thread's lists keep at
/// most 1 MiB per size and are given back when the thread ends.
///
/// Installed during static initialisation (and by the physics world, to be sure), before the
/// first Bullet object of the process exists; calls after the first do nothing.
void InstallBulletAllocator();

/// Makes sure this thread's list holds at least `count` free blocks for what Bullet allocates
/// as `bytes` aligned to `alignment` (a broadphase proxy, a tree node), so that more objects in
/// the world at once than ever before do not send Bullet to malloc in play.
void KeepFreeBulletBlocks(std::size_t bytes, std::size_t alignment, std::size_t count);

}  // namespace sf::detail
