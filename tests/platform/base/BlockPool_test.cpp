#include "platform/base/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using platform::BlockPool;

// More blocks than one slab of any size holds, so that several slabs are met.
constexpr std::size_t kMany = 400;

std::vector<void*> Take(std::size_t size, std::size_t count) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) blocks.push_back(BlockPool::Allocate(size));
  return blocks;
}

void GiveBack(const std::vector<void*>& blocks) {
  for (void* block : blocks) BlockPool::Free(block);
}

std::vector<void*> Sorted(std::vector<void*> blocks) {
  std::sort(blocks.begin(), blocks.end());
  return blocks;
}

TEST(BlockPool, BlocksHeldAtOnceAreAlignedAndDoNotOverlap) {
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{24}, std::size_t{48}, std::size_t{100},
        std::size_t{1000}, BlockPool::kLargest, BlockPool::kLargest + 1}) {
    const std::vector<void*> blocks = Take(size, kMany);
    const std::vector<void*> apart = Sorted(blocks);
    EXPECT_EQ(std::adjacent_find(apart.begin(), apart.end()), apart.end()) << size;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      ASSERT_NE(blocks[i], nullptr) << size;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % BlockPool::kAlignment, 0u) << size;
      std::memset(blocks[i], static_cast<int>(i % 251), size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
      EXPECT_TRUE(
          std::all_of(bytes, bytes + size,
                      [i](unsigned char b) { return b == static_cast<unsigned char>(i % 251); }))
          << "block " << i << " of size " << size << " was written by another";
    }
    GiveBack(blocks);
  }
  BlockPool::Free(nullptr);
}

// What a frame gives back, a later frame takes again, whatever order it went back in: a game
// whose peak of blocks does not grow takes nothing more from the heap.
TEST(BlockPool, BlocksGivenBackAreTakenAgainBeforeAnyNewOne) {
  if (!BlockPool::kPooled) GTEST_SKIP() << "sanitizer builds take every block from the heap";
  constexpr std::size_t kSize = 72;
  const std::vector<void*> first = Take(kSize, kMany);
  GiveBack(first);
  std::vector<void*> again = Take(kSize, kMany);
  EXPECT_EQ(Sorted(again), Sorted(first));

  // Back in another order: the even places forwards, then the odd ones backwards.
  std::vector<void*> order;
  for (std::size_t i = 0; i < again.size(); i += 2) order.push_back(again[i]);
  for (std::size_t i = again.size() - 1; i < again.size(); i -= 2) order.push_back(again[i]);
  ASSERT_EQ(order.size(), again.size());
  GiveBack(order);
  const std::vector<void*> third = Take(kSize, kMany);
  EXPECT_EQ(Sorted(third), Sorted(first));

  // The last block given back is the first taken.
  GiveBack(third);
  void* next = BlockPool::Allocate(kSize);
  EXPECT_EQ(next, third.back());
  BlockPool::Free(next);
}

// Each thread keeps its own free blocks: a block freed on another thread is that thread's to take
// again, and the blocks of a thread that ended are taken by the next thread that runs dry,
// before any new slab.
TEST(BlockPool, BlocksMoveBetweenThreadsAndOutliveTheirThread) {
  if (!BlockPool::kPooled) GTEST_SKIP() << "sanitizer builds take every block from the heap";
  constexpr std::size_t kSize = 1500;  // a size class no other test here uses
  std::vector<void*> made;
  std::thread([&] { made = Take(kSize, kMany); }).join();
  GiveBack(made);
  const std::vector<void*> again = Take(kSize, kMany);
  EXPECT_EQ(Sorted(again), Sorted(made)) << "freed here, taken here again";
  GiveBack(again);

  std::vector<void*> ended, next;
  std::thread([&] {
    ended = Take(kSize, kMany);
    GiveBack(ended);
  }).join();
  std::thread([&] { next = Take(kSize, kMany); }).join();
  EXPECT_EQ(Sorted(next), Sorted(ended)) << "an ended thread's blocks are taken first";
  GiveBack(next);
}

}  // namespace
