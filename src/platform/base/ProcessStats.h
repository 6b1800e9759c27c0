#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// What a process measures of itself for its stats: heap allocations so far and the time since it
// began. Both are fed by probes that only a program can install (src/app/ProcessProbes.cpp: the
// game binary and the benchmarks link it); without them allocations are not counted and the
// start is the moment the engine layer was initialised.
class ProcessStats {
 public:
  static bool CountsAllocations() { return countsAllocations_.load(std::memory_order_relaxed); }
  static long Allocations() { return allocations_.load(std::memory_order_relaxed); }
  // Seconds of steady-clock time since the process began.
  static double SecondsSinceStart();

  // For the probes.
  static void CountAllocation() { allocations_.fetch_add(1, std::memory_order_relaxed); }
  static void MarkCountingAllocations() {
    countsAllocations_.store(true, std::memory_order_relaxed);
  }
  // The process's start on the steady clock, in nanoseconds.
  static void MarkStart(std::int64_t steadyNanoseconds) { startNanoseconds_ = steadyNanoseconds; }

 private:
  // Constant-initialised, so the probes may use them before any constructor has run.
  static inline std::atomic<long> allocations_{0};
  static inline std::atomic<bool> countsAllocations_{false};
  static inline std::int64_t startNanoseconds_ = 0;
};

}  // namespace platform
