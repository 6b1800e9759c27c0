#include "platform/base/ProcessStats.h"

#include <chrono>

namespace platform {

namespace {
std::int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The fallback start when no probe marked one.
const std::int64_t kInitialised = SteadyNanoseconds();
}  // namespace

double ProcessStats::SecondsSinceStart() {
  const std::int64_t start = startNanoseconds_ ? startNanoseconds_ : kInitialised;
  return static_cast<double>(SteadyNanoseconds() - start) / 1e9;
}

}  // namespace platform
