#include "platform/base/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include <pthread.h>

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
// out are known without reading any of them, so each is prefetched some allocations ahead. (Blocks
// given back after a large unload lie all over memory, and a list threaded through the blocks
// could only prefetch one ahead.) The stack has room for every block its thread ever made, so
// giving a block back never reaches the heap.
struct FreeStack {
  void** blocks = nullptr;
  std::size_t count = 0;
  std::size_t room = 0;
  std::size_t made = 0;
};

// Each thread takes and gives back blocks through its own stacks, with no lock: threads playing
// at once (a simulation's runs) never wait on each other. A block freed on another thread than
// the one that took it joins the freeing thread's stacks; the stacks of a thread that ends go to
// the shared ones, from which a thread whose stack ran dry takes before it takes a new slab.
struct ThreadLists {
  std::array<FreeStack, kClasses> stacks{};
  bool ending = false;  // the thread has given its stacks to the shared ones
  bool watched = false;
};

struct SharedLists {
  std::mutex mutex;
  std::array<FreeStack, kClasses> stacks{};
};

// Constant-initialised and trivially destroyed, so blocks made or freed by other statics' set-up
// and tear-down (and a thread's own at its end) still find their lists.
constinit thread_local ThreadLists threadLists;
constinit SharedLists sharedLists;

std::size_t ClassOf(std::size_t size) {
  if (size > BlockPool::kLargest) return kLarge;
  return size == 0 ? 1 : (size + kGranule - 1) / kGranule;
}

// Room for at least `blocks` addresses, keeping those stacked.
void MakeRoom(FreeStack& stack, std::size_t blocks) {
  if (stack.room >= blocks) return;
  const std::size_t room = std::max(2 * stack.room, blocks);
  auto** grown = static_cast<void**>(::operator new(room * sizeof(void*)));
  std::copy(stack.blocks, stack.blocks + stack.count, grown);
  ::operator delete(stack.blocks);
  stack.blocks = grown;
  stack.room = room;
}

void Push(FreeStack& stack, void* block) {
  if (stack.count == stack.room) MakeRoom(stack, stack.count + 1);
  stack.blocks[stack.count++] = block;
}

void* Pop(FreeStack& stack) {
  void* block = stack.blocks[--stack.count];
  if (stack.count >= kPrefetchAhead)
    __builtin_prefetch(stack.blocks[stack.count - kPrefetchAhead], 1);
  return block;
}

// A new slab's blocks onto the stack but the first, which is returned.
void* TakeSlab(FreeStack& stack, std::size_t sizeClass) {
  // An empty stack takes a slab of blocks at once, so that a game whose peak of some block grows
  // in play (one more tween or routine than ever before) seldom reaches the heap for it.
  const std::size_t stride = kHeader + sizeClass * kGranule;
  const std::size_t count = std::clamp<std::size_t>(kSlabBytes / stride, 1, kMostBlocksInSlab);
  MakeRoom(stack, std::max(stack.made + count, stack.count + count));
  auto* slab = static_cast<unsigned char*>(::operator new(stride* count));
  stack.made += count;
  for (std::size_t i = 0; i < count; ++i)
    *reinterpret_cast<std::size_t*>(slab + i * stride) = sizeClass;
  // Stacked from the slab's end, so that its blocks are handed out in address order.
  for (std::size_t i = count - 1; i > 0; --i)
    stack.blocks[stack.count++] = slab + i * stride + kHeader;
  return slab + kHeader;
}

// The thread's stacks to the shared ones, at its end; later frees on it go there too.
pthread_key_t endKey;
pthread_once_t endKeyOnce = PTHREAD_ONCE_INIT;
void GiveBackAtEnd(void*) {
  ThreadLists& own = threadLists;
  const std::lock_guard lock(sharedLists.mutex);
  for (std::size_t c = 0; c < kClasses; ++c) {
    FreeStack& stack = own.stacks[c];
    FreeStack& shared = sharedLists.stacks[c];
    MakeRoom(shared, shared.count + stack.count);
    std::copy(stack.blocks, stack.blocks + stack.count, shared.blocks + shared.count);
    shared.count += stack.count;
    ::operator delete(stack.blocks);
    stack = FreeStack{};
  }
  own.ending = true;
}

// A thread's stacks are given back at its end from its first slab on; a key's destructor is the
// one call at a thread's end that needs no allocation to be set up.
void WatchThreadEnd(ThreadLists& own) {
  own.watched = true;
  pthread_once(&endKeyOnce, [] { pthread_key_create(&endKey, &GiveBackAtEnd); });
  pthread_setspecific(endKey, &own);
}

// For a thread whose stack of the class is empty: blocks other threads left, or a new slab.
void* Refill(ThreadLists& own, std::size_t sizeClass) {
  FreeStack& stack = own.stacks[sizeClass];
  if (!own.watched && !own.ending) WatchThreadEnd(own);
  {
    const std::lock_guard lock(sharedLists.mutex);
    FreeStack& shared = sharedLists.stacks[sizeClass];
    if (own.ending) return shared.count > 0 ? Pop(shared) : TakeSlab(shared, sizeClass);
    if (shared.count > 0) {
      const std::size_t taken = std::min<std::size_t>(shared.count, kMostBlocksInSlab);
      MakeRoom(stack, stack.count + taken);
      shared.count -= taken;
      std::copy(shared.blocks + shared.count, shared.blocks + shared.count + taken,
                stack.blocks + stack.count);
      stack.count += taken;
      return Pop(stack);
    }
  }
  return TakeSlab(stack, sizeClass);
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t sizeClass = kPooled ? ClassOf(size) : kLarge;
  if (sizeClass == kLarge) {
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
    *reinterpret_cast<std::size_t*>(raw) = kLarge;
    return raw + kHeader;
  }
  ThreadLists& own = threadLists;
  FreeStack& stack = own.stacks[sizeClass];
  if (stack.count > 0) return Pop(stack);
  return Refill(own, sizeClass);
}

void BlockPool::Reserve(std::size_t size, std::size_t blocks) {
  const std::size_t sizeClass = kPooled ? ClassOf(size) : kLarge;
  if (sizeClass == kLarge) return;
  ThreadLists& own = threadLists;
  if (own.ending) return;
  FreeStack& stack = own.stacks[sizeClass];
  while (stack.count < blocks) Push(stack, Refill(own, sizeClass));
}

void BlockPool::Free(void* block) noexcept {
  if (!block) return;
  unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
  const std::size_t sizeClass = *reinterpret_cast<std::size_t*>(raw);
  if (sizeClass == kLarge) {
    ::operator delete(raw);
    return;
  }
  ThreadLists& own = threadLists;
  if (own.ending) {
    const std::lock_guard lock(sharedLists.mutex);
    Push(sharedLists.stacks[sizeClass], block);
    return;
  }
  // Room for every block the thread made is there already; only blocks another thread took
  // can make the stack grow.
  Push(own.stacks[sizeClass], block);
}

}  // namespace platform
