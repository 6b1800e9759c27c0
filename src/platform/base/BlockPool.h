#pragma once

#include <cstddef>
#include <new>

namespace platform {

// Recycles the small blocks that come and go while a game plays (handle tokens, tweens,
// routines, the physics library's broadphase entries), so that a frame which makes and drops
// them takes nothing from the heap once the pool holds as many as the game ever had at once.
// Blocks are sorted by size into stacks of free blocks, each thread's own (no lock on a steady
// allocation), taken from the heap a slab at a time and never handed back to it; a large block
// goes straight to the heap. In sanitizer builds every
// block is a plain heap block, so the sanitizer still sees each use after free.
class BlockPool {
 public:
  // False in sanitizer builds, where every block comes from the heap and goes back to it.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
#else
  static constexpr bool kPooled = true;
#endif
  // The largest block the pool keeps; larger ones go to the heap each time.
  static constexpr std::size_t kLargest = 2048;
  // Every block is aligned at least this well, as operator new's own are.
  static constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  static void* Allocate(std::size_t size);
  // At least `blocks` free blocks of `size` on the calling thread, so that a peak known ahead
  // takes nothing from the heap when it comes.
  static void Reserve(std::size_t size, std::size_t blocks);
  // A block from Allocate (nullptr does nothing).
  static void Free(void* block) noexcept;
};

// A standard allocator over the pool, for std::allocate_shared and containers.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { BlockPool::Free(p); }
  template <class U>
  friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) {
    return true;
  }
};

}  // namespace platform
