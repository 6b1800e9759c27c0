// The probes behind ProcessStats, linked into programs only (the game binary, the benchmarks):
// a library or test binary must not replace the process's allocation functions.

#include <time.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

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

// Counted at the C library's allocation functions, which operator new, the C++ library and the
// C library's own callers (a thread_local's first use, a stream's buffer) all reach: each is
// the C library's own, counted on the way.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept {
  platform::ProcessStats::CountAllocation();
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
  platform::ProcessStats::CountAllocation();
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
  platform::ProcessStats::CountAllocation();
  return __libc_realloc(block, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  platform::ProcessStats::CountAllocation();
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  platform::ProcessStats::CountAllocation();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  platform::ProcessStats::CountAllocation();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *block = p;
  return 0;
}
}

namespace {
const bool kCounting = [] {
  platform::ProcessStats::MarkCountingAllocations();
  return true;
}();
}  // namespace

#endif
