#pragma once

#include <atomic>

namespace platform {

// Sends the physics library's allocations to the block pool, so that bodies entering and leaving
// the world take nothing from the heap in play. The process's set-up (the wiring's
// SetUpProcess) calls it before any of the library's objects exists; throws std::logic_error when
// one already does, as blocks the library had from the heap would then be handed to the pool.
// Calling it again does nothing.
void UsePooledPhysicsAllocation();

// Counts the library's objects alive now, in any thread, while it lives: the allocator may only
// change while there are none.
class LibraryObjectsAlive {
 public:
  LibraryObjectsAlive() { ++count_; }
  ~LibraryObjectsAlive() { --count_; }
  LibraryObjectsAlive(const LibraryObjectsAlive&) = delete;
  LibraryObjectsAlive& operator=(const LibraryObjectsAlive&) = delete;
  static long Count() { return count_.load(); }

 private:
  static inline std::atomic<long> count_{0};
};

}  // namespace platform
