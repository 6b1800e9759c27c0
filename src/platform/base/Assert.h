#pragma once

// TF_ASSERT(condition, why): an engine invariant that only a bug in the engine can break (never
// scene data, which gets a data error or an error line). A debug build checks it and stops at
// once, naming the place, the condition and why it must hold, rather than running on in a state
// nothing was written for; a release build (NDEBUG) compiles it away, condition and all.
#ifdef NDEBUG
#define TF_ASSERT(condition, why) static_cast<void>(0)
#else
#define TF_ASSERT(condition, why)     \
  ((condition) ? static_cast<void>(0) \
               : ::platform::detail::AssertionFailed(#condition, why, __FILE__, __LINE__))
#endif

namespace platform::detail {
// Writes "<file>:<line>: engine invariant broken: <condition> (<why>)" to stderr and aborts.
[[noreturn]] void AssertionFailed(const char* condition, const char* why, const char* file,
                                  int line);
}  // namespace platform::detail
