/*
 * Checks TF_ASSERT in whichever build is compiled: without NDEBUG a false condition ends the
 * process with its text and reason, with NDEBUG the condition is not evaluated.
 */
#include "platform/base/Assert.h"

#include <gtest/gtest.h>

namespace {

#ifndef NDEBUG
TEST(AssertDeathTest, ABrokenInvariantStopsADebugBuildNamingTheConditionAndWhy) {
  // The threadsafe style runs the test binary afresh for the child instead of only forking.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int slots = 2;
  EXPECT_DEATH(TF_ASSERT(slots == 3, "one slot a component"),
               "engine invariant broken: slots == 3 \\(one slot a component\\)");
  TF_ASSERT(slots == 2, "holds, so nothing happens");
}
#else
TEST(Assert, AReleaseBuildNeverEvaluatesTheCondition) {
  int evaluated = 0;
  TF_ASSERT(++evaluated == 0, "compiled away");
  EXPECT_EQ(evaluated, 0);
}
#endif

}  // namespace
