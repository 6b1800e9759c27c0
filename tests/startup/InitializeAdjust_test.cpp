/*
 * Checks when and how the Adjust step starts Adjust: after the publisher's report, with the token
 * for the current platform and the configured environment. A case that needs a mobile platform
 * sets it before building the engine; then the steps run, one frame brings the report, and the
 * outcome is read from static state and from the captured lines. The initialised flag and Adjust's
 * own started state are separate, and several cases rely on the two differing.
 */
#include "startup/InitializeAdjust.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/SceneObject.h"
#include "platform/services/AdjustComponent.h"
#include "support/StartupHarness.h"

using platform::RuntimePlatform;
using platform::services::Adjust;
using platform::services::AdjustEnvironment;
using platform::services::TovikKit;
using Quorvel::SdkSeparator::TovikKitSteps::InitializeAdjust;
using testsupport::Lines;
using testsupport::StartupData;
using testsupport::TestEngine;

namespace {

constexpr const char* kAdjust = R"({"Adjust": {"type": "InitializeAdjust",
  "androidToken": "droid-token", "iosToken": "ios-token", "environment": "Sandbox"}})";

class InitializeAdjustTest : public ::testing::Test {
 protected:
  testsupport::StartupReset reset_;
};

TEST_F(InitializeAdjustTest, WaitsForThePublisherThenStartsWithTheAndroidToken) {
  platform::Runtime::SetPlatform(RuntimePlatform::Android);
  TestEngine engine(StartupData(kAdjust, R"(["Adjust"])"));
  testsupport::RunStartup(engine);
  // The step has already run here, but it only waits; the publisher's report comes with the frame
  // below.
  EXPECT_FALSE(InitializeAdjust::Initialized());
  engine.RunFrames(1);

  EXPECT_TRUE(InitializeAdjust::Initialized());
  EXPECT_TRUE(Adjust::StartedWithAppToken("droid-token"));
  EXPECT_EQ(Adjust::Environment(), AdjustEnvironment::Sandbox);
  EXPECT_EQ(InitializeAdjust::CurrentEnvironment(), AdjustEnvironment::Sandbox);
  EXPECT_EQ(engine.Logs(),
            (Lines{"1 AdjustInterface: Initializing Adjust with Sandbox environment"}));
  platform::SceneObject& holder = engine.Object("Adjust");
  EXPECT_NE(holder.GetComponent<platform::services::AdjustComponent>(), nullptr);
  EXPECT_TRUE(holder.IsActiveInHierarchy());
  // Goes through every captured line, not just the logs, so a token in an sdk trace line would
  // fail the case too.
  for (const auto& line : engine.Capture().Lines())
    EXPECT_EQ(line.find("droid-token"), std::string::npos)
        << "the token is never written: " << line;
}

TEST_F(InitializeAdjustTest, OnIosItStartsWithTheIosTokenInTheDefaultProductionEnvironment) {
  platform::Runtime::SetPlatform(RuntimePlatform::IOS);
  // Both tokens are given, so picking the wrong one would show. The environment is left out, which
  // makes Production the default.
  TestEngine engine(StartupData(R"({"Adjust": {"type": "InitializeAdjust",
    "androidToken": "droid-token", "iosToken": "ios-token"}})",
                                R"(["Adjust"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1);
  EXPECT_TRUE(Adjust::StartedWithAppToken("ios-token"));
  EXPECT_EQ(Adjust::Environment(), AdjustEnvironment::Production);
  EXPECT_EQ(InitializeAdjust::CurrentEnvironment(), AdjustEnvironment::Production);
  EXPECT_EQ(engine.Logs(),
            (Lines{"1 AdjustInterface: Initializing Adjust with Production environment"}));
}

TEST_F(InitializeAdjustTest, OnAnotherPlatformItOnlySaysSoAndCountsAsInitialised) {
  TestEngine engine(StartupData(kAdjust, R"(["Adjust"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1);
  EXPECT_EQ(
      engine.Logs(),
      (Lines{"1 InitializeAdjust: Preventing initializing adjust on current platform: Other"}));
  // Initialised means that the step has finished its turn, not that Adjust is running: the flag is
  // true while IsStarted is false.
  EXPECT_TRUE(InitializeAdjust::Initialized());
  EXPECT_FALSE(Adjust::IsStarted());
  // The configured environment is reported even though Adjust was never started with it.
  EXPECT_EQ(InitializeAdjust::CurrentEnvironment(), AdjustEnvironment::Sandbox);
}

TEST_F(InitializeAdjustTest, AnEmptyTokenIsAnErrorYetCountsAsInitialised) {
  platform::Runtime::SetPlatform(RuntimePlatform::Android);
  // Neither token is in the data, so the Android token is empty and the step reports an error
  // instead of starting Adjust.
  TestEngine engine(StartupData(R"({"Adjust": {"type": "InitializeAdjust"}})", R"(["Adjust"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1);
  EXPECT_EQ(engine.Errors(),
            (Lines{"1 Initialize Adjust: AppToken is empty, skipping initialization"}));
  EXPECT_TRUE(InitializeAdjust::Initialized());
  EXPECT_FALSE(Adjust::IsStarted());
}

TEST_F(InitializeAdjustTest, TwoStepsStartAdjustOnceAndTheSecondSaysNothing) {
  platform::Runtime::SetPlatform(RuntimePlatform::Android);
  // The second step has another token and, by default, another environment. Had it started Adjust,
  // the log would also name Production and the token check for "first" could fail.
  TestEngine engine(StartupData(R"({
    "First": {"type": "InitializeAdjust", "androidToken": "first", "environment": "Sandbox"},
    "Second": {"type": "InitializeAdjust", "androidToken": "second"}
  })",
                                R"(["First", "Second"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1);
  EXPECT_TRUE(Adjust::StartedWithAppToken("first"));
  EXPECT_EQ(engine.Logs(),
            (Lines{"1 AdjustInterface: Initializing Adjust with Sandbox environment"}));
  // Counts the start calls in the sdk trace as well, since a second start without a log line would
  // slip past the check above.
  Lines starts;
  for (const auto& line : testsupport::SdkLines(engine))
    if (line.find("Adjust Start") != std::string::npos) starts.push_back(line);
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(InitializeAdjustTest, ItsHandlerRunsForTheFirstReportOnly) {
  TestEngine engine(StartupData(kAdjust, R"(["Adjust"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1);
  // The publisher has already reported in frame 1, so this is a second report. The log stays at
  // the one line from the first.
  TovikKit::OnInitialized().Raise();
  EXPECT_EQ(engine.Logs().size(), 1u);
  // The step's handler is gone after its first run, which is why a repeated report has nothing to
  // call.
  EXPECT_FALSE(TovikKit::OnInitialized().HasHandlers());
}

}  // namespace
