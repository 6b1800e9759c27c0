/*
 * Reads a decimal number in one pass: the digits collect in a 64-bit integer, the point and the
 * exponent part add up to one power of ten, and a single multiply or divide joins them. On nullopt
 * `*end` is left unwritten.
 */
#include "platform/data/ExactDecimal.h"

#include <cstdint>

namespace platform {

namespace {
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;
constexpr int kMaxDigits = 19;  // any 19 digits fit in 64 bits

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
}  // namespace

std::optional<double> ExactDecimal(const char* text, const char** end) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* whole = p;
  std::uint64_t mantissa = 0;
  int digits = 0;  // significant ones: leading zeros do not count
  int exponent = 0;
  bool any = false;
  // Adds one digit, or returns false on the 20th significant one, before the mantissa could
  // overflow. A leading zero sets only `any`, so "0" still counts as a number.
  const auto take = [&](char c) {
    any = true;
    if (digits == 0 && c == '0') return true;
    if (++digits > kMaxDigits) return false;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    return true;
  };
  for (; IsDigit(*p); ++p)
    if (!take(*p)) return std::nullopt;
  // strtod reads "0x..." as hex.
  if ((*p == 'x' || *p == 'X') && p - whole == 1 && *whole == '0') return std::nullopt;
  if (*p == '.') {
    ++p;
    for (; IsDigit(*p); ++p) {
      if (!take(*p)) return std::nullopt;
      // For "0.05" both places count, giving mantissa 5 and exponent -2, so 5 / 100.
      --exponent;
    }
  }
  if (!any) return std::nullopt;  // no digits: "inf", "nan", ".", "" and the like
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool down = *q == '-';
    if (*q == '-' || *q == '+') ++q;
    // An exponent without digits is not part of the number.
    if (IsDigit(*q)) {
      int written = 0;
      for (; IsDigit(*q); ++q) {
        // Tested before the multiply, so `written` stays at 10009 or below and can't overflow.
        if (written > 1000) return std::nullopt;
        written = written * 10 + (*q - '0');
      }
      exponent += down ? -written : written;
      p = q;
    }
  }
  if (mantissa > kMaxExactMantissa) return std::nullopt;
  double value = static_cast<double>(mantissa);
  // Zero skips the range test: "0e999" is simply 0.
  if (mantissa != 0) {
    if (exponent > kMaxExactPower || exponent < -kMaxExactPower) return std::nullopt;
    value = exponent >= 0 ? value * kPowersOfTen[exponent] : value / kPowersOfTen[-exponent];
  }
  *end = p;
  return negative ? -value : value;
}

}  // namespace platform
