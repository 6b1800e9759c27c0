#include "platform/base/Trace.h"

#include <gtest/gtest.h>

#include <string>

using platform::Trace;

namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(TraceFormat, FloatsAreTheShortestTextThatReadsBackTheSame32BitValue) {
  const FloatCase cases[] = {{1, "1"},
                             {0.5f, "0.5"},
                             {0.0625f, "0.0625"},
                             {0.1f, "0.1"},
                             {-3.25f, "-3.25"},
                             {1.0f / 3.0f, "0.33333334"},
                             {100000, "1e+05"} /* the exponent form when it is shorter */,
                             {0, "0"}};
  for (const FloatCase& c : cases) EXPECT_EQ(Trace::Format(c.value), c.text);
}

TEST(TraceFormat, VectorsBoolsAndIntsUseTheTraceForms) {
  EXPECT_EQ(Trace::Format(platform::Vector3{1, 2.5f, -3}), "(1, 2.5, -3)");
  EXPECT_EQ(Trace::Format(true), "true");
  EXPECT_EQ(Trace::Format(-12), "-12");
  EXPECT_EQ(Trace::Format(platform::Value(std::monostate{})), "");
  EXPECT_EQ(Trace::Format(platform::Value(0.25f)), "0.25");
}

}  // namespace
