/*
 * Rethrows a captured exception to learn its type, then writes it to the error log as one line
 * behind the caller's context.
 */
#include "platform/base/Boundary.h"

#include <stdexcept>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/NamedError.h"

namespace platform {

namespace {

// The name an error log line gives a caught failure: "<TypeName>: <message>".
const char* ErrorTypeName(const std::exception& e) {
  if (const auto* named = dynamic_cast<const NamedError*>(&e)) return named->TypeName();
  // Both this type and std::invalid_argument derive from std::logic_error, so they are tested
  // before it, or they would be logged as InvalidOperationError.
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeError";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentError";
  if (dynamic_cast<const std::logic_error*>(&e)) return "InvalidOperationError";
  return "Error";
}

}  // namespace

void ReportFailure(std::exception_ptr failure, std::string_view context) {
  std::string line(context);
  try {
    // The pointer must not be null; Guard calls from inside its catch block, where one is current.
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
