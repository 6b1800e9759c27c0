#pragma once

#include <optional>

namespace platform {

// The double nearest a decimal number's text, as the C library's strtod gives it, for the
// numbers the data is made of: at most 19 significant digits making at most 2^53, scaled by a
// power of ten up to 22. Both are exact doubles, so one multiply or divide rounds correctly.
// Anything else (more digits, a larger exponent, hex, inf or nan, leading space) gives nullopt,
// for strtod to read. On success `*end` is where strtod would stop.
std::optional<double> ExactDecimal(const char* text, const char** end);

}  // namespace platform
