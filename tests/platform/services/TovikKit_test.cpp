/*
 * Checks the TovikKit publisher calls: delayed initialisation, rejection of bad service settings,
 * and level events. Boot starts a wait in game time that ends in the OnInitialized notification,
 * so those tests subscribe or query around stepped frames. Level calls take another path, reaching
 * OnGameEvent subscribers at once and also leaving a trace line. The settings test needs no
 * engine, because loading the data catalog is already enough to fail.
 */
#include "platform/services/TovikKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "support/ServicesHarness.h"

using platform::services::TovikGameEvent;
using platform::services::TovikKit;
using testsupport::ServicesData;
using testsupport::TestEngine;

namespace {

struct InitCase {
  const char* services;
  float dt;
  long frame;  // the frame whose routine step reports the publisher initialised
};
void PrintTo(const InitCase& c, std::ostream* os) {
  *os << c.services;
}

class TovikKitInit : public ::testing::TestWithParam<InitCase> {
 protected:
  testsupport::ServicesReset reset_;
};

TEST_P(TovikKitInit, ReportsInitialisedAfterTheConfiguredGameTime) {
  const InitCase& c = GetParam();
  TestEngine engine(ServicesData(c.services));
  std::optional<long> reported;
  // Subscribed before Boot, so the report cannot be missed however short the delay is.
  TovikKit::OnInitialized().Add([&] { reported = engine->Frame(); });
  TovikKit::Boot(engine.Get());
  // Runs three frames beyond the expected one, so a late report shows up as a wrong frame number
  // instead of a missing value.
  engine.RunFrames(static_cast<int>(c.frame) + 3, c.dt);
  ASSERT_TRUE(reported.has_value());
  EXPECT_EQ(*reported, c.frame);
  EXPECT_TRUE(TovikKit::IsInitialized());
}

// With steps of 0.25 s, a delay of 0.5 ends in frame 2 and a delay of 1 in frame 4. A delay of
// zero still waits for frame 1, and leaving the setting out gives the same frame.
INSTANTIATE_TEST_SUITE_P(Delays, TovikKitInit,
                         ::testing::Values(InitCase{"{}", 0.25f, 1},
                                           InitCase{R"({"publisherInitDelay": 0})", 0.25f, 1},
                                           InitCase{R"({"publisherInitDelay": 0.5})", 0.25f, 2},
                                           InitCase{R"({"publisherInitDelay": 1})", 0.25f, 4}),
                         testsupport::NamedBy<&InitCase::services>());

class TovikKitTest : public ::testing::Test {
 protected:
  testsupport::ServicesReset reset_;
};

TEST_F(TovikKitTest, NotInitialisedBeforeItsTimeComes) {
  TestEngine engine(ServicesData(R"({"publisherInitDelay": 1})"));
  TovikKit::Boot(engine.Get());
  // Three steps reach 0.75 s, one step short of the configured second.
  engine.RunFrames(3, 0.25f);
  EXPECT_FALSE(TovikKit::IsInitialized());
}

// The cases cover a wrong type, a negative delay, a null and an unknown key. For the unknown key
// the reason must quote the key itself; for the others it must quote the offending value.
TEST(ServiceSettingsData, ABadSettingFailsTheLoadNamingItsPath) {
  struct Case {
    const char* services;
    const char* path;
    const char* quoted;
  };
  for (const Case& c :
       {Case{R"({"publisherInitDelay": "soon"})", "/services/publisherInitDelay", "\"soon\""},
        Case{R"({"publisherInitDelay": -1})", "/services/publisherInitDelay", "-1"},
        Case{R"({"facebookInitDelay": null})", "/services/facebookInitDelay", "null"},
        Case{R"({"publisherDelay": 1})", "/services/publisherDelay", "\"publisherDelay\""}}) {
    const auto data = ServicesData(c.services);
    try {
      platform::DataCatalog::Load(data.Path());
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << c.services << " loaded";
    } catch (const platform::DataError& e) {
      EXPECT_EQ(e.File(), data.FileAt("game.json")) << c.services;
      EXPECT_EQ(e.Path(), c.path) << c.services;
      EXPECT_NE(e.Reason().find(c.quoted), std::string::npos) << e.what();
    }
  }
}

// No Boot call and no frames are needed: events are delivered before initialisation too.
TEST_F(TovikKitTest, LevelEventsReachGameEventSubscribersInsideTheCall) {
  TestEngine engine(ServicesData());
  std::vector<TovikGameEvent> seen;
  TovikKit::OnGameEvent().Add([&](const TovikGameEvent& e) { seen.push_back(e); });
  bool uaSeen = false;
  // Subscribed only to prove that level events stay off this second notification.
  TovikKit::OnUaEvent().Add([&](const TovikGameEvent&) { uaSeen = true; });

  TovikKit::LevelStarted(3);
  ASSERT_EQ(seen.size(), 1u) << "handed over before the call returns";
  TovikKit::LevelFailed(3);
  TovikKit::LevelComplete(4, 120);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].eventName, "level_started");
  EXPECT_EQ(seen[0].eventParams.dump(), R"({"level":3})") << "no score when none is passed";
  EXPECT_EQ(seen[1].eventName, "level_failed");
  // The event is named level_completed, while the trace line below keeps the method's name,
  // LevelComplete.
  EXPECT_EQ(seen[2].eventName, "level_completed");
  EXPECT_EQ(seen[2].eventParams.dump(), R"({"level":4,"score":120})");
  EXPECT_FALSE(uaSeen);
  EXPECT_EQ(testsupport::SdkLines(engine),
            (testsupport::Lines{R"(0 TovikKit LevelStarted {"level":3})",
                                R"(0 TovikKit LevelFailed {"level":3})",
                                R"(0 TovikKit LevelComplete {"level":4,"score":120})"}));
}

}  // namespace
