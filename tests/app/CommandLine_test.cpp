/*
 * Feeds argument lists to CommandLine::Parse and checks either the settings that come back or the
 * exact text of the error thrown. Both tests are tables walked by one loop, so covering a new flag
 * means adding a row and not a new test. Each row is parsed on its own from a fresh argument list,
 * without a program name in front, so no row depends on the ones before it. The accepting table
 * pins the defaults as well as the flags, and the rejecting one pins limits, malformed numbers and
 * flags that contradict one another.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using app::CommandLine;
using platform::RuntimePlatform;

namespace {

// Holds a predicate instead of an expected value, because rows look at different fields and some
// look at several at once.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const CommandLine&)> holds;
  // Printed when the row fails; a failing predicate alone would only report that something was
  // false.
  const char* what;
};

TEST(CommandLine, ReadsEveryFlag) {
  // Rows with empty args pin defaults, so changing a default in the parser has to be matched here.
  // The seed row uses 18446744073709551615, which is 2^64 - 1: parsing through a signed 64-bit
  // integer or a double would not give that value back.
  const GoodCase cases[] = {
      {{},
       [](const CommandLine& c) { return !c.headless && !c.frames && !c.trace && !c.autoplay; },
       "nothing: a window, no frame limit"},
      {{},
       [](const CommandLine& c) { return c.dt == 1.0f / 60.0f && c.seed == 1; },
       "default dt 1/60 and seed 1"},
      {{},
       [](const CommandLine& c) { return c.platform == RuntimePlatform::Other; },
       "platform defaults to other"},
      {{"--data", "my data"},
       [](const CommandLine& c) { return c.dataDir == "my data"; },
       "--data"},
      {{"--save-dir", "/tmp/s"},
       [](const CommandLine& c) { return c.saveDir == "/tmp/s"; },
       "--save-dir"},
      {{"--headless"}, [](const CommandLine& c) { return c.headless; }, "--headless"},
      {{"--frames", "0"}, [](const CommandLine& c) { return c.frames == 0L; }, "--frames 0"},
      {{"--frames", "120"}, [](const CommandLine& c) { return c.frames == 120L; }, "--frames"},
      {{"--dt", "0.5"}, [](const CommandLine& c) { return c.dt == 0.5f; }, "--dt"},
      {{"--scene", "Sandbox1"},
       [](const CommandLine& c) { return c.scene == "Sandbox1"; },
       "--scene"},
      {{"--input", "in.txt"},
       [](const CommandLine& c) { return c.inputFile == "in.txt"; },
       "--input"},
      {{"--trace", "--autoplay"},
       [](const CommandLine& c) { return c.trace && c.autoplay; },
       "--trace --autoplay"},
      {{"--seed", "18446744073709551615"},
       [](const CommandLine& c) { return c.seed == 18446744073709551615ull; },
       "--seed, 64 bits"},
      {{"--platform", "android"},
       [](const CommandLine& c) { return c.platform == RuntimePlatform::Android; },
       "android"},
      {{"--platform", "ios"},
       [](const CommandLine& c) { return c.platform == RuntimePlatform::IOS; },
       "ios"},
      {{"--screenshot", "shots/a@b.png@30"},
       [](const CommandLine& c) {
         // The argument holds two @ signs. Splitting at the first would give the file "shots/a"
         // and the frame text "b.png@30", which is no number.
         return c.screenshots == std::vector<app::Screenshot>{{"shots/a@b.png", 30}};
       },
       "--screenshot splits at the last @"},
      {{"--screenshot", "late.png@40", "--screenshot", "early.png@3", "--screenshot", "b.png@40"},
       [](const CommandLine& c) {
         // Frame 3 moves ahead of the two at frame 40, while late.png stays before b.png as on the
         // command line. Sorting by frame therefore has to be stable, or shots of the same frame
         // could swap.
         return c.screenshots ==
                std::vector<app::Screenshot>{{"early.png", 3}, {"late.png", 40}, {"b.png", 40}};
       },
       "several --screenshot flags, in frame order"},
      {{"--record", "bug.txt", "--watch"},
       [](const CommandLine& c) { return c.recordFile == "bug.txt" && c.watch; },
       "--record --watch"},
      {{},
       [](const CommandLine& c) {
         // A jobs value of 0 means that the flag was not given: an explicit "--jobs 0" is refused
         // in the table of bad arguments, so the two cannot be confused.
         return c.simulate == 0 && c.reaction == 0.2f && c.spread == 0.05f && c.weber == 0.1f &&
                c.bias == 0 && !c.sweep && c.jobs == 0 && c.chartFile == "simulation.svg";
       },
       "no simulation; the hand's defaults, every core, the chart's default file"},
      {{"--simulate", "1000", "--reaction", "0.3", "--spread", "0", "--weber", "0.05", "--bias",
        "-0.1", "--sweep", "--jobs", "4", "--chart", "out/chart.svg"},
       [](const CommandLine& c) {
         // "-0.1" begins with a dash and is still taken as the value of --bias, not as another
         // option. Exact float comparison works here because the same decimal rounds to the same
         // float on both sides.
         return c.simulate == 1000 && c.reaction == 0.3f && c.spread == 0 && c.weber == 0.05f &&
                c.bias == -0.1f && c.sweep && c.jobs == 4 && c.chartFile == "out/chart.svg";
       },
       "--simulate with its hand, jobs and chart"},
      {{"--frames", "3", "--frames", "4"},
       [](const CommandLine& c) { return c.frames == 4L; },
       "a later flag wins"},
  };
  // EXPECT lets the remaining rows run after a failure, but an exception from Parse leaves the
  // loop and ends the whole test.
  for (const GoodCase& c : cases) EXPECT_TRUE(c.holds(CommandLine::Parse(c.args))) << c.what;
}

struct BadCase {
  std::vector<std::string> args;
  // The complete message, so rewording an error in the parser means editing its row too.
  const char* message;
};

TEST(CommandLine, RejectsBadArgumentsWithAMessageNamingTheFlag) {
  // Limits are probed from the outside, as with 0 and 1025-style ranges only at the end a row
  // names. NaN has rows of its own because each ordered comparison with it is false: a check such
  // as "x <= 0" would let it pass. "--frames -1" is read as a number and fails on its range, while
  // "--seed -3" is not accepted as a number at all. Rows with two flags fail on the combination,
  // since each flag is fine by itself.
  const BadCase cases[] = {
      {{"--frames"}, "--frames expects a value"},
      {{"--frames", "ten"}, "--frames expects a number, got \"ten\""},
      {{"--frames", "5x"}, "--frames expects a number, got \"5x\""},
      {{"--frames", "-1"}, "--frames expects a count of 0 or more"},
      {{"--dt", "0"}, "--dt expects a positive number of seconds"},
      {{"--dt", "-0.1"}, "--dt expects a positive number of seconds"},
      {{"--dt", "nan"}, "--dt expects a positive number of seconds"},
      {{"--dt", "inf"}, "--dt expects at most 10 seconds a frame"},
      {{"--dt", "5e5"}, "--dt expects at most 10 seconds a frame"},
      {{"--save-dir", ""}, "--save-dir expects a directory"},
      {{"--input", ""}, "--input expects a file"},
      {{"--screenshot", "shot.png@0"}, "--screenshot expects a frame of 1 or more, got \"0\""},
      {{"--screenshot", "shot.png@-2"}, "--screenshot expects a frame of 1 or more, got \"-2\""},
      {{"--frames", "10", "--screenshot", "shot.png@11"},
       "--screenshot frame 11 comes after the last of --frames 10"},
      {{"--seed", "-3"}, "--seed expects a number, got \"-3\""},
      {{"--platform", "pc"}, "--platform expects android, ios or other, got \"pc\""},
      {{"--screenshot", "shot.png"}, "--screenshot expects FILE@FRAME, got \"shot.png\""},
      {{"--headless", "--screenshot", "shot.png@3"},
       "--screenshot draws the window's picture; a headless run draws none"},
      {{"--dt", "1e-5"}, "--dt expects at least 0.0001 seconds a frame, got \"1e-5\""},
      {{"--screenshot", "shot.png@x"}, "--screenshot expects a number, got \"x\""},
      {{"--simulate", "0"}, "--simulate expects a count of 1 or more"},
      {{"--simulate", "many"}, "--simulate expects a number, got \"many\""},
      {{"--reaction", "-0.1"}, "--reaction expects seconds from 0 to 10"},
      {{"--spread", "nan"}, "--spread expects seconds from 0 to 10"},
      {{"--spread", "11"}, "--spread expects seconds from 0 to 10"},
      {{"--weber", "1.5"}, "--weber expects a fraction from 0 to 1"},
      {{"--weber", "nan"}, "--weber expects a fraction from 0 to 1"},
      {{"--bias", "-2"}, "--bias expects seconds from -1 to 1"},
      {{"--jobs", "0"}, "--jobs expects a count from 1 to 1024"},
      {{"--chart", ""}, "--chart expects a file"},
      {{"--data"}, "--data expects a value"},
      {{"--record", ""}, "--record expects a file"},
      {{"--input", "in.txt", "--record", "in.txt"},
       "--record would write over its own --input file \"in.txt\""},
      {{"--watch", "--headless"},
       "--watch reloads the data of a window run; a headless run has no window to show it in"},
      {{"--fast"}, "unknown option \"--fast\""},
      {{"scene"}, "unknown option \"scene\""},
  };
  for (const BadCase& c : cases) {
    // Only std::invalid_argument is caught. Another exception type escapes the loop and fails the
    // test, so the type thrown is checked along with the text.
    try {
      CommandLine::Parse(c.args);
      // Reached only when Parse returns normally; without it, a bad argument that was accepted
      // would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::invalid_argument& e) {
      // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
