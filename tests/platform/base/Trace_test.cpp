/*
 * Checks the text forms the trace gives to values, and which sink hears a trace or log line. Sinks
 * belong to the current run context: a line reaches the sink installed in that context, and a log
 * line enters the trace only because a log sink passes it on. Outside any context log lines go to
 * stderr and trace lines go nowhere.
 */
#include "platform/base/Trace.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/FloatText.h"
#include "platform/base/Log.h"

using platform::Trace;

namespace {

struct FloatCase {
  float value;
  const char* text;
};

TEST(TraceFormat, FloatsAreTheShortestTextThatReadsBackTheSame32BitValue) {
  // One third needs its eight digits: 0.3333333 would read back as the float just below it.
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

TEST(TraceFormat, NotANumberIsSpelledOneWayWhateverItsSignBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const FloatCase cases[] = {{nan, "nan"},
                             {-nan, "nan"},
                             {std::numeric_limits<float>::infinity(), "inf"},
                             {-std::numeric_limits<float>::infinity(), "-inf"}};
  for (const FloatCase& c : cases) {
    EXPECT_EQ(Trace::Format(c.value), c.text);
    EXPECT_EQ(platform::PrintedShortestFloatText(c.value), c.text);
  }
}

TEST(TraceFormat, VectorsBoolsAndIntsUseTheTraceForms) {
  EXPECT_EQ(Trace::Format(platform::Vector3{1, 2.5f, -3}), "(1, 2.5, -3)");
  EXPECT_EQ(Trace::Format(true), "true");
  EXPECT_EQ(Trace::Format(-12), "-12");
}

TEST(TraceSinks, ATraceOrLogSinkHearsTheLinesOfItsOwnRunOnly) {
  std::vector<std::string> here, there;
  Trace::Install(
      [&](std::string_view kind, std::string_view text) {
        here.push_back(std::string(kind) + " " + std::string(text));
      },
      true);
  // This sink turns each log line of the run into a trace line of kind "log", which is why `here`
  // ends up holding "log here".
  platform::Log::SetSink(
      [](platform::Log::Level, std::string_view text) { Trace::Line("log", text); });
  std::thread([&] {
    platform::RunContext other;
    const platform::RunContext::Scope current(other);
    EXPECT_FALSE(Trace::Enabled()) << "a fresh run starts without the trace";
    Trace::Install([&](std::string_view kind, std::string_view) { there.emplace_back(kind); },
                   false);
    Trace::Line("sound", "elsewhere");
    // The join below lets this thread finish with `there` before the nested run writes to it, so
    // "sound" comes first and no lock is needed.
    Trace::Install(nullptr, false);
  }).join();
  {
    platform::RunContext other;
    const platform::RunContext::Scope current(other);
    platform::Log::SetSink(
        [&](platform::Log::Level, std::string_view) { there.emplace_back("log"); });
    platform::Log::Info("nested");
  }
  platform::Log::Info("here");
  EXPECT_TRUE(Trace::Enabled());
  {
    const Trace::Muted quiet;
    EXPECT_FALSE(Trace::Enabled());
    Trace::Line("sound", "muted");
  }
  EXPECT_TRUE(Trace::Enabled()) << "the trace comes back as it was after a muted scope";
  platform::Log::SetSink(nullptr);
  // The trace sink holds a reference to `here`, a local of this test, so it must be taken out
  // before the test returns.
  Trace::Install(nullptr, false);
  EXPECT_EQ(here, (std::vector<std::string>{"log here"}));
  EXPECT_EQ(there, (std::vector<std::string>{"sound", "log"}));
}

TEST(TraceSinks, OutsideAnyRunLogLinesGoToStderrAndTheTraceIsOff) {
  testing::internal::CaptureStderr();
  bool traced = true;
  // A new thread starts with no current run context, even when the test's own thread has one.
  // `traced` starts as true so that the false checked at the end must come from this thread.
  std::thread([&] {
    platform::Log::Info("a tool reading data");
    platform::Log::Error("and its complaint");
    traced = Trace::Enabled();
    Trace::Line("sound", "unheard");
  }).join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "a tool reading data\nand its complaint\n");
  EXPECT_FALSE(traced);
}

}  // namespace
