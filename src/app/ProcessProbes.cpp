// The probes behind ProcessStats, linked into programs only (the game binary, the benchmarks):
// a library or test binary must not replace the process's allocation functions.

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/base/ProcessStats.h"

namespace {

std::int64_t Nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The earliest code of ours to run: after the loader has mapped and relocated every library but
// before any library's constructor. The loader's own work before it is single-threaded and does
// not sleep, so the process's processor time so far stands for it: start = now - that time.
void MarkProcessStart() {
  platform::ProcessStats::MarkStart(Nanoseconds(CLOCK_MONOTONIC) -
                                    Nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
}
[[gnu::used, gnu::section(".preinit_array")]] void (*kMarkProcessStart)() = &MarkProcessStart;

}  // namespace

// The sanitizers bring allocation functions of their own, which keep their checks only if left
// in place; those builds count no allocations.
#ifndef TF_NO_HEAP_COUNT

namespace {

void* CountedMalloc(std::size_t size) {
  platform::ProcessStats::CountAllocation();
  return std::malloc(size);
}

// The physics library allocates through the engine's block pool, whose heap blocks come from
// operator new, so they are counted here too.
const bool kCounting = [] {
  platform::ProcessStats::MarkCountingAllocations();
  return true;
}();

}  // namespace

// The standard library's operator delete frees with std::free, so these pair with it.
void* operator new(std::size_t size) {
  if (void* p = CountedMalloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t align) {
  platform::ProcessStats::CountAllocation();
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
  throw std::bad_alloc();
}

#endif
