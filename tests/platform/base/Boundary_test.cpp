/*
 * Runs callbacks through platform::Guard and checks what comes out. A callback that throws must
 * make Guard return false and leave exactly one error line, while one that returns normally gives
 * true and no trace at all. The exception's type picks the error name in the line.
 */
#include "platform/base/Boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/Errors.h"
#include "support/TestSupport.h"

namespace {

using testsupport::TraceCapture;

struct FailureCase {
  const char* what;
  std::function<void()> raise;
  // Put in front of the error name; empty adds nothing.
  const char* context;
  const char* line;
};

TEST(Boundary, EveryFailureBecomesOneErrorLineOfOneForm) {
  // std::out_of_range and std::invalid_argument both derive from std::logic_error, so they get
  // their own names only if they are told apart before it.
  const std::vector<FailureCase> cases = {
      {"null reference", [] { throw platform::NullReferenceError("Drill: _onSpinStart is unset"); },
       "", "0 NullReferenceError: Drill: _onSpinStart is unset"},
      {"index outside a list", [] { throw std::out_of_range("index 3 of 2"); }, "",
       "0 ArgumentOutOfRangeError: index 3 of 2"},
      {"bad argument", [] { throw std::invalid_argument("no template named \"X\""); }, "",
       "0 ArgumentError: no template named \"X\""},
      {"wrong state", [] { throw std::logic_error("no scene is loaded"); }, "",
       "0 InvalidOperationError: no scene is loaded"},
      {"any other failure", [] { throw std::runtime_error("disk full"); }, "",
       "0 Error: disk full"},
      {"not an exception", [] { throw 42; }, "", "0 Error: an unknown failure"},
      {"with a lead-in", [] { throw std::out_of_range("index 1 of 0"); },
       "AnalyticsBinder::BindFBEvents: Exception on Log Event: ",
       "0 AnalyticsBinder::BindFBEvents: Exception on Log Event: ArgumentOutOfRangeError: index 1 "
       "of 0"},
  };
  for (const FailureCase& c : cases) {
    // A fresh capture for each case, so the comparison below sees that case's line alone.
    TraceCapture capture;
    EXPECT_FALSE(platform::Guard(c.raise, c.context)) << c.what;
    EXPECT_EQ(capture.Lines("error"), std::vector<std::string>{c.line}) << c.what;
  }
}

TEST(Boundary, ACallbackThatSucceedsWritesNothing) {
  TraceCapture capture;
  int runs = 0;
  EXPECT_TRUE(platform::Guard([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
