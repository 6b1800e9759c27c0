/*
 * Checks that Facebook initialisation completes after a delay counted in game time, and that calls
 * are traced with their arguments. The parameterised fixture leaves the engine to the test,
 * because each case needs its own service settings; the plain fixture uses the defaults.
 * Completion arrives only while frames run, so the tests step the engine by hand.
 */
#include "platform/services/Facebook.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/ServicesHarness.h"

using platform::services::Facebook;
using testsupport::ServicesData;
using testsupport::TestEngine;

namespace {

struct InitCase {
  const char* services;
  long frame;  // with frames of 0.125 s, asked in frame 0
};
// GoogleTest finds this by argument-dependent lookup and prints the settings text instead of the
// struct's raw bytes.
void PrintTo(const InitCase& c, std::ostream* os) {
  *os << c.services;
}

class FacebookInit : public ::testing::TestWithParam<InitCase> {
 protected:
  testsupport::ServicesReset reset_;
};

TEST_P(FacebookInit, CompletesTheConfiguredGameTimeAfterItWasAsked) {
  TestEngine engine(ServicesData(GetParam().services));
  std::optional<long> completed;
  Facebook::Init(engine.Get(), [&] {
    EXPECT_TRUE(Facebook::IsInitialized()) << "initialised before the callback runs";
    completed = engine->Frame();
  });
  // Stops one frame short: for a delay of 0.5 that is 3 frames, or 0.375 s, and nothing may have
  // completed yet.
  engine.RunFrames(static_cast<int>(GetParam().frame) - 1, 0.125f);
  EXPECT_FALSE(completed.has_value());
  EXPECT_FALSE(Facebook::IsInitialized());
  engine.RunFrames(3, 0.125f);
  // The three extra frames would expose a repeated callback, since a later run would overwrite the
  // recorded frame.
  EXPECT_EQ(completed, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Delays, FacebookInit,
                         ::testing::Values(InitCase{"{}", 2},
                                           InitCase{R"({"facebookInitDelay": 0.5})", 4}),
                         testsupport::NamedBy<&InitCase::services>());

class FacebookTest : public ::testing::Test {
 protected:
  testsupport::ServicesReset reset_;
  TestEngine engine_{ServicesData()};
};

TEST_F(FacebookTest, TracesEveryCallWithTheEventNameAndOnlyTheParametersGiven) {
  // Called for its trace line alone; the result is dropped.
  Facebook::IsInitialized();
  Facebook::ActivateApp();
  Facebook::LogAppEvent("level_started", 1.0f, {{"level", 3}});
  // Null parameters leave the member out of the line altogether.
  Facebook::LogAppEvent("bare", 0.5f, nullptr);
  EXPECT_EQ(
      testsupport::SdkLines(engine_),
      (testsupport::Lines{
          "0 Facebook IsInitialized", "0 Facebook ActivateApp",
          R"(0 Facebook LogAppEvent {"logEvent":"level_started","valueToSum":1,"parameters":{"level":3}})",
          R"(0 Facebook LogAppEvent {"logEvent":"bare","valueToSum":0.5})"}));
}

TEST_F(FacebookTest, AResetDropsACompletionStillOnItsWay) {
  bool completed = false;
  Facebook::Init(engine_.Get(), [&] { completed = true; });
  Facebook::ResetForTesting();
  // 3.75 s of game time, well past frame 2, where the default delay completes.
  engine_.RunFrames(30, 0.125f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(Facebook::IsInitialized());
}

}  // namespace
