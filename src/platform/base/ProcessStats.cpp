#include "platform/base/ProcessStats.h"

#include <pthread.h>

#include <chrono>
#include <mutex>

namespace platform {

namespace {
std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The fallback start when no probe marked one.
const std::int64_t kInitialised = SteadyNanoseconds();

// The live threads' counters and the count of those that ended. Taken only at a thread's first
// allocation, at its end and when the sum is asked for, never at an allocation after the first.
constinit std::mutex listMutex;
constinit void* listHead = nullptr;
constinit long endedCount = 0;

// A thread-specific key's destructor is the one call at a thread's end that needs no
// allocation to be set up (a thread_local object's would register through calloc).
pthread_key_t endKey;
pthread_once_t endKeyOnce = PTHREAD_ONCE_INIT;
}  // namespace

void ProcessStats::List(Counter& counter) {
  // Set first: the calls below may allocate, which counts again on this thread.
  counter.listed = true;
  {
    const std::lock_guard lock(listMutex);
    counter.next = static_cast<Counter*>(listHead);
    if (counter.next) counter.next->previous = &counter;
    listHead = &counter;
  }
  pthread_once(&endKeyOnce, [] { pthread_key_create(&endKey, &ProcessStats::Unlist); });
  pthread_setspecific(endKey, &counter);
}

void ProcessStats::Unlist(void* ended) {
  auto& counter = *static_cast<Counter*>(ended);
  const std::lock_guard lock(listMutex);
  endedCount += counter.count.load(std::memory_order_relaxed);
  if (counter.previous)
    counter.previous->next = counter.next;
  else
    listHead = counter.next;
  if (counter.next) counter.next->previous = counter.previous;
  counter.previous = counter.next = nullptr;
  counter.count.store(0, std::memory_order_relaxed);
}

long ProcessStats::Allocations() {
  const std::lock_guard lock(listMutex);
  long sum = endedCount;
  for (auto* c = static_cast<const Counter*>(listHead); c; c = c->next)
    sum += c->count.load(std::memory_order_relaxed);
  return sum;
}

double ProcessStats::SecondsSinceStart() {
  const std::int64_t start = startNanoseconds_ ? startNanoseconds_ : kInitialised;
  return static_cast<double>(SteadyNanoseconds() - start) / 1e9;
}

}  // namespace platform
