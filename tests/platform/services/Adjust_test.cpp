/*
 * Drives the Adjust calls against a test engine and compares the trace lines they leave with exact
 * text. Configurations and events are built up first and then handed to static calls, so what a
 * call records outlives the object passed in. The fixture therefore pairs each engine with a
 * services reset.
 */
#include "platform/services/Adjust.h"

#include <gtest/gtest.h>

#include "support/ServicesHarness.h"

using platform::services::Adjust;
using platform::services::AdjustConfig;
using platform::services::AdjustEnvironment;
using platform::services::AdjustEvent;
using platform::services::AdjustLogLevel;
using testsupport::ServicesData;
using testsupport::TestEngine;

namespace {

class AdjustTest : public ::testing::Test {
 protected:
  // Declared ahead of the engine, so it is constructed first and destroyed after the engine is
  // gone.
  testsupport::ServicesReset reset_;
  TestEngine engine_{ServicesData()};
};

TEST_F(AdjustTest, StartTracesTheConfigurationButNeverTheAppToken) {
  AdjustConfig config("s3cr3t-token", AdjustEnvironment::Production, true);
  config.SetLogLevel(AdjustLogLevel::Info);
  config.SetSendInBackground(true);
  Adjust::Start(config);

  // Neither query adds a line of its own: the trace compared below holds the Start call alone.
  EXPECT_TRUE(Adjust::IsStarted());
  EXPECT_EQ(Adjust::Environment(), AdjustEnvironment::Production);
  // The first literal needs the x delimiter because its text contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  EXPECT_EQ(testsupport::SdkLines(engine_),
            (testsupport::Lines{
                R"x(0 Adjust Start {"appToken":"(hidden)","environment":"Production",)x"
                R"("allowSuppressLogLevel":true,"logLevel":"info","sendInBackground":true})"}));
  // Searches every captured line, not just the service ones, and for the token's beginning, so a
  // shortened token would fail too.
  for (const auto& line : engine_.Capture().Lines())
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

TEST_F(AdjustTest, TrackEventListsItsCallbackParametersInOrderStartedOrNot) {
  AdjustEvent event("level_completed");
  event.AddCallbackParameter("level", "2");
  event.AddCallbackParameter("after", "x");
  Adjust::TrackEvent(event);
  // An event without parameters still writes an empty callbackParameters object.
  Adjust::TrackEvent(AdjustEvent("bare"));

  EXPECT_FALSE(Adjust::IsStarted());
  EXPECT_EQ(
      testsupport::SdkLines(engine_),
      (testsupport::Lines{R"(0 Adjust TrackEvent {"eventToken":"level_completed",)"
                          R"("callbackParameters":{"level":"2","after":"x"}})",
                          R"(0 Adjust TrackEvent {"eventToken":"bare","callbackParameters":{}})"}));
}

// As the attribution service's own events do: the later value wins, the first place stays.
TEST_F(AdjustTest, ACallbackParameterGivenAgainKeepsItsPlaceAndTakesTheLaterValue) {
  AdjustEvent event("level_completed");
  event.AddCallbackParameter("level", "2");
  event.AddCallbackParameter("after", "x");
  event.AddCallbackParameter("level", "3");
  Adjust::TrackEvent(event);
  EXPECT_EQ(testsupport::SdkLines(engine_),
            (testsupport::Lines{R"(0 Adjust TrackEvent {"eventToken":"level_completed",)"
                                R"("callbackParameters":{"level":"3","after":"x"}})"}));
}

}  // namespace
