#pragma once

#include <exception>
#include <string_view>
#include <utility>

namespace platform {

// The platform's failure boundary. Whatever a callback throws (creation, first-frame, update,
// collision, focus and pointer calls, routine steps, tween callbacks, responses, start-up hooks)
// becomes one error log line "<context><TypeName>: <message>", and the caller goes on with the
// frame. `context` is empty but where a line is quoted with a lead-in of its own.
void ReportFailure(std::exception_ptr failure, std::string_view context = {});

// Runs `callback` at the boundary; false when it failed.
template <class F>
bool Guard(F&& callback, std::string_view context = {}) noexcept {
  try {
    std::forward<F>(callback)();
    return true;
  } catch (...) {
    ReportFailure(std::current_exception(), context);
    return false;
  }
}

}  // namespace platform
