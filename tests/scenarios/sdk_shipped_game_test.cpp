// The shipped game played through headless: every level start and completion reaches the
// publisher's SDK and GameAnalytics at once, and Adjust and Facebook once each is up.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TestSupport.h"

namespace {

// args stays null when the trace line has nothing after the call name.
struct SdkCall {
  long frame = 0;
  std::string service;
  std::string call;
  nlohmann::json args;
};

// Picks the SDK calls out of a trace, whose lines hold a frame, a kind, a service, a call and
// perhaps JSON. A line such as "0 scene load Boot" is skipped for its kind, and one that does not
// start with a number fails the first read and is skipped too.
std::vector<SdkCall> SdkCalls(const std::string& trace) {
  std::vector<SdkCall> calls;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    SdkCall c;
    std::string kind;
    if (!(words >> c.frame >> kind) || kind != "sdk") continue;
    words >> c.service >> c.call;
    std::string rest;
    // The arguments may contain spaces, so the rest of the line is taken whole. Parsing an empty
    // text would throw, hence the test below.
    std::getline(words, rest);
    if (!rest.empty()) c.args = nlohmann::json::parse(rest);
    calls.push_back(c);
  }
  return calls;
}

// Keeps the calls in trace order, which the pairing by index in the test relies on.
std::vector<SdkCall> Only(const std::vector<SdkCall>& calls, const std::string& service,
                          const std::string& call) {
  std::vector<SdkCall> out;
  for (const auto& c : calls)
    if (c.service == service && c.call == call) out.push_back(c);
  return out;
}

// A call other than the first two counts as a failed level, so a new kind of level call needs its
// own line here.
const char* EventOf(const std::string& call) {
  if (call == "LevelStarted") return "level_started";
  if (call == "LevelComplete") return "level_completed";
  return "level_failed";
}

TEST(SdkShippedGame, EveryLevelStartAndCompletionReachesEveryService) {
  const testsupport::TempDir save;
  const auto run = testsupport::RunToyfactory({"--headless", "--trace", "--autoplay", "--platform",
                                               "ios", "--save-dir", save.String(), "--data",
                                               std::string(TF_SOURCE_DIR) + "/data"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("APP_TOKEN"), std::string::npos) << "an app token was written out";
  EXPECT_EQ(run.out.find("AnalyticsBinder::"), std::string::npos) << run.out;

  const auto calls = SdkCalls(run.out);
  std::vector<SdkCall> levels;
  for (const auto& c : calls)
    if (c.service == "TovikKit") levels.push_back(c);
  const auto adjustStart = Only(calls, "Adjust", "Start");
  const auto adjust = Only(calls, "Adjust", "TrackEvent");
  const auto facebook = Only(calls, "Facebook", "LogAppEvent");
  const auto progression = Only(calls, "GameAnalytics", "AddProgressionEvent");

  ASSERT_FALSE(levels.empty());
  ASSERT_EQ(Only(calls, "TovikKit", "LevelComplete").empty(), false) << run.out;
  ASSERT_EQ(adjustStart.size(), 1u);
  EXPECT_LE(adjustStart[0].frame, levels[0].frame) << "Adjust is up before the first level";
  // The sizes must agree before the loop, which uses one index for all four lists.
  ASSERT_EQ(adjust.size(), levels.size());
  ASSERT_EQ(facebook.size(), levels.size());
  ASSERT_EQ(progression.size(), levels.size());

  // The level call at i is matched with the call at i of each service, so a report that is lost,
  // doubled or out of order shows up as a mismatch.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const SdkCall& level = levels[i];
    const int n = level.args.at("level").get<int>();
    const std::string event = EventOf(level.call);
    SCOPED_TRACE("frame " + std::to_string(level.frame) + " " + level.call);
    EXPECT_EQ(progression[i].frame, level.frame);
    char name[16];
    // Pads to three digits: level 7 gives "level007".
    std::snprintf(name, sizeof name, "level%03d", n);
    EXPECT_EQ(progression[i].args.at("progression01"), name);
    EXPECT_EQ(adjust[i].frame, level.frame);
    EXPECT_EQ(adjust[i].args.at("eventToken"), event);
    // Adjust gets the level as text, while Facebook below gets it as a number.
    EXPECT_EQ(adjust[i].args.at("callbackParameters").at("level"), std::to_string(n));
    // Facebook may come up after the level call, so its report may be later but not earlier; the
    // other two must share the frame.
    EXPECT_GE(facebook[i].frame, level.frame);
    EXPECT_EQ(facebook[i].args.at("logEvent"), event);
    EXPECT_EQ(facebook[i].args.at("parameters").at("level"), n);
  }
}

}  // namespace
