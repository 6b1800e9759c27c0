/*
 * Names a caught exception by testing its dynamic type against one class after another.
 */
#include "platform/data/Errors.h"

namespace platform {

const char* ErrorTypeName(const std::exception& e) {
  if (dynamic_cast<const NullReferenceError*>(&e)) return "NullReferenceError";
  if (dynamic_cast<const DataError*>(&e)) return "DataError";
  // out_of_range and invalid_argument derive from logic_error, so both are tested before it.
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ArgumentOutOfRangeError";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentError";
  if (dynamic_cast<const std::logic_error*>(&e)) return "InvalidOperationError";
  return "Error";
}

}  // namespace platform
