#include "platform/base/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

// A float's n significant decimal digits as a whole number and the power of ten of its first
// digit: value ~ digits x 10^(exponent - n + 1).
struct Decimal {
  long long digits = 0;
  int exponent = 0;
  int count = 0;
};

Decimal Rounded(float value, int count) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", count - 1, static_cast<double>(value));
  Decimal d;
  d.count = count;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits = d.digits * 10 + (*p - '0');
  d.exponent = std::atoi(p + 1);
  return d;
}

long long Power10(int n) {
  long long p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Keeps `count` digits when a step carried into a new one (999 + 1) or borrowed one (100 - 1).
Decimal Normalised(Decimal d) {
  if (d.digits >= Power10(d.count)) {
    d.digits /= 10;
    ++d.exponent;
  } else if (d.digits < Power10(d.count - 1)) {
    d.digits = d.digits * 10 + 9;
    --d.exponent;
  }
  return d;
}

std::string Scientific(const Decimal& d) {
  const std::string digits = std::to_string(d.digits);
  std::string s(1, digits[0]);
  if (digits.size() > 1) s += "." + digits.substr(1);
  const std::string exponent = std::to_string(std::abs(d.exponent));
  return s + (d.exponent < 0 ? "e-" : "e+") + (exponent.size() < 2 ? "0" : "") + exponent;
}

// Most numbers data and code write (0.5, 2, 0.125, 1000) are exact decimals of a few digits.
// One of at most 7 significant digits is its own shortest text: a shorter decimal lies a unit of
// its last digit away, farther than the float's round-trip range reaches. Found in exact double
// arithmetic (a float times 10^places, places <= 10, keeps within 53 bits), without the printf
// and strtof of the general way, which this C library does in long double arithmetic.
constexpr int kExactDigits = 7;
constexpr int kMostPlaces = 10;

std::optional<Decimal> ExactShortDecimal(float magnitude) {
  double scale = 1;
  for (int places = 0; places <= kMostPlaces; ++places, scale *= 10) {
    const double scaled = static_cast<double>(magnitude) * scale;
    if (scaled >= 1e15) return std::nullopt;
    if (scaled != std::floor(scaled)) continue;
    auto digits = static_cast<long long>(scaled);
    int trailing = 0;
    while (digits % 10 == 0) {
      digits /= 10;
      ++trailing;
    }
    const int count = static_cast<int>(std::to_string(digits).size());
    if (count > kExactDigits) return std::nullopt;
    return Decimal{digits, count - 1 + trailing - places, count};
  }
  return std::nullopt;
}

// A whole number is written out exactly, as to_chars does, not as its digits padded with zeros.
std::string Fixed(const Decimal& d, float value) {
  const std::string digits = std::to_string(d.digits);
  const int n = static_cast<int>(digits.size());
  if (d.exponent < 0)
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
  if (d.exponent + 1 >= n) {
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
    return whole;
  }
  return digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
         digits.substr(static_cast<std::size_t>(d.exponent + 1));
}

bool ReadsBack(const Decimal& d, float value) {
  return std::strtof(Scientific(d).c_str(), nullptr) == value;
}

}  // namespace

std::string ShortestFloatText(float value) {
  // A NaN's sign bit says nothing about it, and the log spells it one way.
  if (std::isnan(value)) return "nan";
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // The longest shortest form, "-1.17549435e-38", takes 15.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
#else
  return PrintedShortestFloatText(value);
#endif
}

std::string PrintedShortestFloatText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  const std::string sign = value < 0 ? "-" : "";
  const float magnitude = std::fabs(value);
  if (const std::optional<Decimal> exact = ExactShortDecimal(magnitude)) {
    // Its whole-number form is its digits and zeros, exactly the value.
    const Decimal& d = *exact;
    const std::string fixed =
        d.exponent + 1 >= d.count
            ? std::to_string(d.digits) +
                  std::string(static_cast<std::size_t>(d.exponent + 1 - d.count), '0')
            : Fixed(d, magnitude);
    const std::string scientific = Scientific(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  for (int count = 1; count <= 9; ++count) {
    // The nearest decimal of this many digits (printf rounds a tie to even, as to_chars does),
    // else a neighbour: where the value sits next to a power of two its round-trip range is
    // lopsided, and the neighbour on the wide side may read back when the nearest does not.
    // Only the one on the value's side can, so the first that reads back is the closest.
    const Decimal nearest = Rounded(magnitude, count);
    Decimal best;
    bool found = false;
    for (const long long step : {0LL, -1LL, 1LL}) {
      Decimal d = nearest;
      d.digits += step;
      d = Normalised(d);
      if (ReadsBack(d, magnitude)) {
        best = d;
        found = true;
        break;
      }
    }
    if (!found) continue;
    const std::string fixed = Fixed(best, magnitude);
    const std::string scientific = Scientific(best);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  return sign + Scientific(Rounded(magnitude, 9));
}

std::optional<float> ParseFloat(std::string_view text) {
  if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t')
    return std::nullopt;
  const std::string s(text);
  // Hexadecimal is a form from_chars does not read by default.
  if (s.find_first_of("xX") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace platform
