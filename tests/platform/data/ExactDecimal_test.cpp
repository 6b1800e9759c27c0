/*
 * Compares ExactDecimal with the C library's strtod, which is the reference for both the double
 * and the place where reading stops. One fixed list holds texts the fast path must take, a second
 * holds texts it must refuse by giving an empty optional, and a seeded random sample searches for
 * disagreement between the two readers. The taken list and the sample share one helper, in which a
 * refusal is a plain false and not a failure, so each caller decides how much refusals matter.
 */
#include "platform/data/ExactDecimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

using platform::ExactDecimal;

namespace {

// Either the fast path gives strtod's double bit for bit and stops where strtod stops, or it
// leaves the text to strtod. Returns whether it took it.
bool MatchesStrtod(const std::string& text) {
  const char* end = nullptr;
  const std::optional<double> fast = ExactDecimal(text.c_str(), &end);
  // After a refusal the end pointer is not looked at, so nothing is asked of it.
  if (!fast) return false;
  char* slowEnd = nullptr;
  const double slow = std::strtod(text.c_str(), &slowEnd);
  // Bytes are compared because == holds 0.0 and -0.0 equal, and a lost sign on "-0" would pass
  // unseen.
  EXPECT_EQ(std::memcmp(&*fast, &slow, sizeof slow), 0)
      << text << ": " << *fast << " against strtod's " << slow;
  // An exponent without digits is not part of the number: for "1e+" both readers must stop at
  // offset 1, just after the 1.
  EXPECT_EQ(end - text.c_str(), slowEnd - text.c_str()) << text;
  return true;
}

TEST(ExactDecimalTest, GivesStrtodsDoubleAndEndForTheNumbersDataHolds) {
  // The limits are here: 9007199254740992 is 2^53, and 10^22 is the largest power of ten a double
  // holds exactly, so "1e22" and "1e-22" each need just one rounding. In "0e999" the digits are
  // zero, so the size of the exponent does not matter.
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           "0.0",
                           "-0.0",
                           "1",
                           "-1",
                           "0.5",
                           "0.1",
                           "0.2",
                           "0.3",
                           "1.5",
                           "3.14159",
                           "-273.15",
                           "1e5",
                           "1E5",
                           "1e+5",
                           "2.5e-3",
                           "1e22",
                           "1e-22",
                           "9007199254740992",
                           "12345678901234e-5",
                           "0.0000000000000000000123",
                           "1.",
                           ".5",
                           "-.5",
                           "1.50",
                           "00012.5",
                           "1e",
                           "1e+",
                           "1e-",
                           "1ex",
                           "2.5]",
                           "7,",
                           "12}",
                           "0e999",
                           "5x1"})
    EXPECT_TRUE(MatchesStrtod(text)) << text << " should take the fast path";
}

TEST(ExactDecimalTest, LeavesToStrtodWhatItCannotRoundInOneStep) {
  // These lie just past the limits or are not plain decimals: 9007199254740993 is 2^53 + 1, which
  // no double holds, and 10^23 is not exact either. An x after a leading zero may begin a
  // hexadecimal number, so "0x" is refused while "5x1" above is read as 5.
  for (const char* text : {"",
                           "-",
                           "+",
                           ".",
                           "-.",
                           "e5",
                           "0x",
                           "inf",
                           "-infinity",
                           "nan",
                           "NAN(1)",
                           "0x1p3",
                           "0X10",
                           "-0x1.8",
                           " 1",
                           "\t2",
                           "9007199254740993",
                           "12345678901234567890",
                           "1e23",
                           "1e-23",
                           "123456789012345678e-5",
                           "0.000000000000000000000123",
                           "1.7976931348623157e308",
                           "5e-324",
                           "1e400",
                           "1e-400",
                           "0.1234567890123456789012",
                           "1e99999999999"}) {
    const char* end = nullptr;
    EXPECT_FALSE(ExactDecimal(text, &end)) << text << " is strtod's to read";
  }
}

TEST(ExactDecimalTest, AgreesWithStrtodOverALargeSample) {
  // The fixed seed repeats the same generator output on each run, so a mismatch can be reproduced.
  std::mt19937_64 random(20261223);
  int taken = 0;
  const int kCases = 400000;
  char buffer[64];
  for (int i = 0; i < kCases; ++i) {
    std::string text;
    switch (i % 4) {
      case 0: {  // a double printed at some precision, as a person or a tool would write it
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits can form an infinity or a NaN, which would print as words. Such a case is
        // skipped but still counts in kCases.
        if (!std::isfinite(d)) continue;
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(1 + random() % 17), d);
        text = buffer;
        break;
      }
      case 1: {  // a float's value as the data's numbers are, in a moderate range
        const double d = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(random() % 10), d);
        text = buffer;
        break;
      }
      case 2: {  // digits, a point and an exponent at random
        const int whole = static_cast<int>(random() % 12), part = static_cast<int>(random() % 12);
        // Both counts may be 0, which leaves texts such as "" or "." or "e5"; a refusal of those
        // is fine here.
        for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + random() % 10);
        if (random() % 2) text += '.';
        for (int k = 0; k < part; ++k) text += static_cast<char>('0' + random() % 10);
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        break;
      }
      default: {  // integers near 2^53 and exact powers of ten
        // The range is 2^53 - 500 to 2^53 + 499, so it lies on both sides of the last integer
        // below which all are exact. Half of them then get an exponent from e-0 to e-22.
        const std::uint64_t near = (std::uint64_t{1} << 53) - 500 + random() % 1000;
        text = std::to_string(near) + (random() % 2 ? "" : "e-" + std::to_string(random() % 23));
        break;
      }
    }
    // A text that is already negative becomes one like "--1.5", in which strtod finds no number.
    if (random() % 3 == 0) text = "-" + text;
    taken += MatchesStrtod(text) ? 1 : 0;
    // Stopping at the first mismatch keeps one error from being reported many thousands of times.
    if (::testing::Test::HasFailure()) return;
  }
  // Without this count an ExactDecimal that refused everything would pass, since the helper
  // reports no failure for a refusal.
  EXPECT_GT(taken, kCases / 2) << "the fast path should take most of the sample";
}

}  // namespace
