#pragma once
// Private to the physics layer.

namespace sf::detail {

/// Routes Bullet's allocations (btAlignedAlloc) through free lists kept per thread, by size in
/// steps of 16 bytes up to 1 KiB, so what Bullet frees and asks for again as objects leave and
/// join the world and its broadphase moves proxies between its trees comes back from the list
/// instead of the C allocator. Bigger blocks go straight to malloc. A thread's lists keep at
/// most 256 KiB per size and are given back when the thread ends.
///
/// Call before the first Bullet object of the process exists (the physics world does); calls
/// after the first do nothing.
void InstallBulletAllocator();

}  // namespace sf::detail
