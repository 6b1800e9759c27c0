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
  // Heap allocations the calling thread has made so far: what a run on its own thread made,
  // whatever other threads do meanwhile.
  static long ThreadAllocations() { return thread_.count.load(std::memory_order_relaxed); }
  // Heap allocations every thread of the process has made so far, those that ended included:
  // the threads' own counts, summed when asked.
  static long Allocations();
  // Seconds of steady-clock time since the process began.
  static double SecondsSinceStart();

  // For the probes. Each thread counts in its own counter, which only it writes: threads
  // allocating at once contend for no shared cache line.
  static void CountAllocation() {
    Counter& counter = thread_;
    if (!counter.listed) [[unlikely]]
      List(counter);
    counter.count.store(counter.count.load(std::memory_order_relaxed) + 1,
                        std::memory_order_relaxed);
  }
  static void MarkCountingAllocations() {
    countsAllocations_.store(true, std::memory_order_relaxed);
  }
  // The process's start on the steady clock, in nanoseconds.
  static void MarkStart(std::int64_t steadyNanoseconds) { startNanoseconds_ = steadyNanoseconds; }

 private:
  // A thread's count, listed among the live threads' from its first allocation until the
  // thread ends, when its count joins that of the ended threads.
  struct Counter {
    std::atomic<long> count{0};
    bool listed = false;
    Counter* previous = nullptr;
    Counter* next = nullptr;
  };
  static void List(Counter& counter);
  static void Unlist(void* counter);

  // Constant-initialised and trivially destroyed, so the probes may use them before any
  // constructor has run and after every destructor.
  static thread_local Counter thread_;
  static inline std::atomic<bool> countsAllocations_{false};
  static inline std::int64_t startNanoseconds_ = 0;
};

constinit inline thread_local ProcessStats::Counter ProcessStats::thread_{};

}  // namespace platform
