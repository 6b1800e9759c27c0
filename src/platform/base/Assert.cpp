/*
 * Reports a broken invariant, then ends the process.
 */
#include "platform/base/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void AssertionFailed(const char* condition, const char* why, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", file, line, condition, why);
  // abort need not flush streams, so this is done first.
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform::detail
