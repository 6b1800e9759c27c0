#include "platform/physics/PhysicsAllocator.h"

#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "platform/base/BlockPool.h"

namespace platform {

namespace {

// The physics library makes and drops a broadphase entry each time a body enters or leaves the
// world (a spawned part, a part that starts to fall); through the pool that costs no heap
// allocation in play. The library asks for 16-byte alignment; where the pool's blocks have it
// (64-bit builds), they are handed out as they are, which spares each block the pointer and
// padding the library's own aligning would add. Where they have less (the 32-bit web build's
// are aligned to 8), the library aligns them itself.
constexpr std::size_t kPhysicsAlignment = 16;
void* PhysicsAlloc(std::size_t size) {
  return BlockPool::Allocate(size);
}
void* PhysicsAllocAligned(std::size_t size, int alignment) {
  if (alignment < 1 || static_cast<std::size_t>(alignment) > BlockPool::kAlignment)
    throw std::invalid_argument(
        "the physics library asked for a block aligned to " + std::to_string(alignment) +
        " bytes; the block pool's are aligned to " + std::to_string(BlockPool::kAlignment));
  return BlockPool::Allocate(size);
}
void PhysicsFree(void* block) {
  BlockPool::Free(block);
}

}  // namespace

void UsePooledPhysicsAllocation() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (LibraryObjectsAlive::Count() > 0)
      throw std::logic_error(
          "the physics library's allocations go to the block pool only from the process's "
          "set-up, before any physics world or configuration exists");
    btAlignedAllocSetCustom(&PhysicsAlloc, &PhysicsFree);
    if (BlockPool::kAlignment >= kPhysicsAlignment)
      btAlignedAllocSetCustomAligned(&PhysicsAllocAligned, &PhysicsFree);
  });
}

}  // namespace platform
