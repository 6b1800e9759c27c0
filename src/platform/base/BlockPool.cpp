#include "platform/base/BlockPool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Every block carries its size class in front of it, so Free needs no size; the header keeps
// the block as aligned as operator new's own.
constexpr std::size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = BlockPool::kLargest / kGranule + 1;
constexpr std::size_t kLarge = 0;
constexpr std::size_t kSlabBytes = 16 * 1024;
constexpr std::size_t kMostBlocksInSlab = 128;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> heads{};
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
  if (FreeBlock* block = lists.heads[sizeClass]) {
    lists.heads[sizeClass] = block->next;
    // The next block of the class is read when it is taken, and a list that many blocks went
    // back to (a large scene unloaded) lies all over memory: asked for now, it is there by then.
    if (block->next) __builtin_prefetch(block->next, 1);
    return block;
  }
  // An empty list takes a slab of blocks at once, so that a game whose peak of some block grows
  // in play (one more tween or routine than ever before) seldom reaches the heap for it.
  const std::size_t stride = kHeader + sizeClass * kGranule;
  const std::size_t count = std::clamp<std::size_t>(kSlabBytes / stride, 1, kMostBlocksInSlab);
  auto* slab = static_cast<unsigned char*>(::operator new(stride* count));
  for (std::size_t i = 0; i < count; ++i)
    *reinterpret_cast<std::size_t*>(slab + i * stride) = sizeClass;
  for (std::size_t i = count - 1; i > 0; --i) {
    auto* free = reinterpret_cast<FreeBlock*>(slab + i * stride + kHeader);
    free->next = lists.heads[sizeClass];
    lists.heads[sizeClass] = free;
  }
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
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.heads[sizeClass];
  lists.heads[sizeClass] = free;
}

}  // namespace platform
