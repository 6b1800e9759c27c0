#include "platform/base/ProcessStats.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::ProcessStats;

// The test binary installs no probe, so only the counts made here are counted: each thread's
// are its own, and the process's sum holds them all, those of ended threads too.
TEST(ProcessStats, EachThreadCountsItsOwnAllocationsAndTheSumHoldsEveryThreads) {
  const long before = ProcessStats::Allocations();
  const long here = ProcessStats::ThreadAllocations();
  std::vector<long> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] {
      for (std::size_t i = 0; i <= t; ++i) ProcessStats::CountAllocation();
      seen[t] = ProcessStats::ThreadAllocations();
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(ProcessStats::ThreadAllocations(), here) << "other threads' counts are not this one's";
  ProcessStats::CountAllocation();
  EXPECT_EQ(ProcessStats::ThreadAllocations(), here + 1);
  EXPECT_EQ(ProcessStats::Allocations(), before + 1 + 2 + 3 + 4 + 1);
}

}  // namespace
