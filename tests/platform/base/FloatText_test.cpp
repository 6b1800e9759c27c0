#include "platform/base/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string ToChars(float v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// The web build has no float to_chars; its printed form must print exactly what to_chars prints
// here, or the trace of the two builds would differ.
TEST(ShortestFloatText, BothFormsPrintWhatToCharsPrintsOverALargeSampleOfFloats) {
  std::vector<float> sample = {0.0f,
                               -0.0f,
                               1.0f,
                               0.1f,
                               1e10f,
                               1e-10f,
                               123456789.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
  // Every power of two and its neighbours, where the round-trip range is lopsided.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    sample.insert(sample.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, 1e38f), -p});
  }
  // The game's kind of numbers: thousandths, small integers and their neighbours.
  for (int i = -20000; i <= 20000; ++i) {
    const float v = static_cast<float>(i) / 1000.0f;
    sample.insert(sample.end(), {v, std::nextafter(v, 1e38f), static_cast<float>(i)});
  }
  // Exact decimals of up to seven digits and past them (halves, quarters, large powers), which
  // the printed form finds without printf.
  for (int i = 1; i < 5000; i += 7)
    for (int e = 0; e <= 16; ++e)
      sample.insert(sample.end(), {std::ldexp(static_cast<float>(i), -e),
                                   std::ldexp(static_cast<float>(i), e + 8),
                                   static_cast<float>(i) * std::pow(10.0f, static_cast<float>(e))});
  // And random bit patterns over the whole range.
  std::mt19937 random(20261223);
  for (int i = 0; i < 60000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(v)) sample.push_back(v);
  }
  int mismatches = 0;
  for (const float v : sample) {
    const std::string expected = ToChars(v);
    const std::string printed = platform::PrintedShortestFloatText(v);
    const std::string got = platform::ShortestFloatText(v);
    if ((printed != expected || got != expected) && ++mismatches <= 10)
      ADD_FAILURE() << "bits " << std::bit_cast<std::uint32_t>(v) << ": to_chars " << expected
                    << ", printed " << printed << ", ShortestFloatText " << got;
  }
  EXPECT_EQ(mismatches, 0) << "of " << sample.size();
}

TEST(ParseFloat, ReadsWhatFromCharsReadsAndRejectsTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  for (const Case c :
       {Case{"0.016666668", true}, Case{"1", true}, Case{"-2.5e-3", true}, Case{"1e+05", true},
        Case{"", false}, Case{"+1", false}, Case{" 1", false}, Case{"1 ", false},
        Case{"0.5s", false}, Case{"0x10", false}, Case{"1e999", false}}) {
    const std::string text = c.text;
    float expected = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const bool fromCharsOk = ec == std::errc() && ptr == text.data() + text.size();
    const std::optional<float> got = platform::ParseFloat(text);
    EXPECT_EQ(got.has_value(), c.ok) << '"' << text << '"';
    EXPECT_EQ(fromCharsOk, c.ok) << '"' << text << '"';
    if (got && fromCharsOk) {
      EXPECT_EQ(*got, expected) << text;
    }
  }
}

}  // namespace
