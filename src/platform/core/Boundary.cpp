/*
 * Rethrows the captured exception to find out what it is, then logs one line; anything not derived
 * from std::exception gets a fixed text.
 */
#include "platform/core/Boundary.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/data/Errors.h"

namespace platform {

void ReportFailure(std::exception_ptr failure, std::string_view context) {
  std::string line(context);
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const std::exception& e) {
    line += ErrorTypeName(e);
    line += ": ";
    line += e.what();
  } catch (...) {
    line += "Error: an unknown failure";
  }
  Log::Error(line);
}

}  // namespace platform
