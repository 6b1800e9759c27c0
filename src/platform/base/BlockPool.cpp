#include "platform/base/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

// Every block carries its size class in front of it, so Free needs no size; the header keeps
// the block as aligned as operator new's own.
constexpr std::size_t kHeader = BlockPool::kAlignment;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = BlockPool::kLargest / kGranule + 1;
constexpr std::size_t kLarge = 0;
constexpr std::size_t kSlabBytes = 16 * 1024;
constexpr std::size_t kMostBlocksInSlab = 128;
// How many allocations ahead a free block is prefetched.
constexpr std::size_t kPrefetchAhead = 8;

// The free blocks of one size, as a stack of their addresses: the next few blocks to be handed
// out are known without reading any of them, so each is prefetched some allocations ahead.
// (Blocks given back after a large unload lie all over memory, and a free list threaded through
// the blocks could only prefetch one ahead.) The stack has room for every block the
// class ever made, so giving a block back never reaches the heap.
struct FreeStack {
  void** blocks = nullptr;
  std::size_t count = 0;
  std::size_t room = 0;
  std::size_t made = 0;
};

struct Lists {
  std::mutex mutex;
  std::array<FreeStack, kClasses> stacks{};
};

// Constant-initialised and trivially destroyed, so blocks made or freed by other statics' set-up
// and tear-down still find their lists.
constinit Lists freeLists;

Lists& FreeLists() {
  return freeLists;
}

std::size_t ClassOf(std::size_t size) {
  if (size > BlockPool::kLargest) return kLarge;
  return size == 0 ? 1 : (size + kGranule - 1) / kGranule;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t sizeClass = kPooled ? ClassOf(size) : kLarge;
  if (sizeClass == kLarge) {
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    *reinterpret_cast<std::size_t*>(raw) = kLarge;
    return raw + kHeader;
  }
  Lists& lists = FreeLists();
  std::lock_guard lock(lists.mutex);
  FreeStack& stack = lists.stacks[sizeClass];
  if (stack.count > 0) {
    void* block = stack.blocks[--stack.count];
    if (stack.count >= kPrefetchAhead)
      __builtin_prefetch(stack.blocks[stack.count - kPrefetchAhead], 1);
    return block;
  }
  // An empty stack takes a slab of blocks at once, so that a game whose peak of some block grows
  // in play (one more tween or routine than ever before) seldom reaches the heap for it.
  const std::size_t stride = kHeader + sizeClass * kGranule;
  const std::size_t count = std::clamp<std::size_t>(kSlabBytes / stride, 1, kMostBlocksInSlab);
  if (stack.room < stack.made + count) {
    const std::size_t room = std::max(2 * stack.room, stack.made + count);
    auto** blocks = static_cast<void**>(::operator new(room * sizeof(void*)));
    std::copy(stack.blocks, stack.blocks + stack.count, blocks);
    ::operator delete(stack.blocks);
    stack.blocks = blocks;
    stack.room = room;
  }
  auto* slab = static_cast<unsigned char*>(::operator new(stride* count));
  stack.made += count;
  for (std::size_t i = 0; i < count; ++i)
    *reinterpret_cast<std::size_t*>(slab + i * stride) = sizeClass;
  // Stacked from the slab's end, so that its blocks are handed out in address order.
  for (std::size_t i = count - 1; i > 0; --i)
    stack.blocks[stack.count++] = slab + i * stride + kHeader;
  return slab + kHeader;
}

void BlockPool::Free(void* block) noexcept {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(raw);
  if (sizeClass == kLarge) {
    ::operator delete(raw);
    return;
  }
  Lists& lists = FreeLists();
  std::lock_guard lock(lists.mutex);
  FreeStack& stack = lists.stacks[sizeClass];
  stack.blocks[stack.count++] = block;
}

}  // namespace platform
