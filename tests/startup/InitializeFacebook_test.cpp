/*
 * Checks how the Facebook step brings Facebook up: the publisher's report makes it ask for
 * initialisation, and its flag turns true when Facebook completes two frames later. The fixture
 * subscribes to the step's two static notifications and records them in order, so the cases can
 * compare that record with the flag, the logs and the sdk lines.
 */
#include "startup/InitializeFacebook.h"

#include <gtest/gtest.h>

#include <string>

#include "support/StartupHarness.h"

using platform::services::Facebook;
using Quorvel::SdkSeparator::TovikKitSteps::InitializeFacebook;
using testsupport::Lines;
using testsupport::StartupData;
using testsupport::TestEngine;

namespace {

constexpr const char* kFacebook = R"({"Facebook": {"type": "InitializeFacebook"}})";
constexpr float kDt = 0.125f;

class InitializeFacebookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs after reset_ has been built, so a reset done there cannot drop these
    // subscriptions. The handlers capture this and are valid only while the fixture lives.
    InitializeFacebook::OnInitializeStarted().Add([this] { moments_.push_back("started"); });
    InitializeFacebook::OnInitialized().Add([this] { moments_.push_back("initialized"); });
  }
  testsupport::StartupReset reset_;
  Lines moments_;
};

TEST_F(InitializeFacebookTest, AsksFacebookOnceThePublisherIsReadyAndTellsBothMoments) {
  TestEngine engine(StartupData(kFacebook, R"(["Facebook"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(moments_, (Lines{"started"}));
  EXPECT_FALSE(InitializeFacebook::IsInitialized());

  engine.RunFrames(2, kDt);
  EXPECT_EQ(moments_, (Lines{"started", "initialized"}));
  EXPECT_TRUE(InitializeFacebook::IsInitialized());
  EXPECT_EQ(engine.Logs(), (Lines{"1 FB initialization started", "3 FB initialization complete"}));
  EXPECT_TRUE(testsupport::HasInOrder(
      testsupport::SdkLines(engine),
      {"1 Facebook IsInitialized", "1 Facebook Init", "3 Facebook ActivateApp"}));
}

TEST_F(InitializeFacebookTest, FacebookAlreadyInitialisedLeavesItWaitingAndSilent) {
  // Someone else brought Facebook up before the publisher reported, a second in.
  TestEngine engine(StartupData(kFacebook, R"(["Facebook"])", R"({"publisherInitDelay": 1})"));
  Facebook::Init(engine.Get(), nullptr);
  testsupport::RunStartup(engine);
  // 12 frames of 0.125 s make 1.5 s, past the publisher's delay of 1 s, so the silence is not just
  // a report still to come.
  engine.RunFrames(12, kDt);
  EXPECT_TRUE(Facebook::IsInitialized());
  EXPECT_FALSE(InitializeFacebook::IsInitialized());
  EXPECT_TRUE(moments_.empty());
  EXPECT_TRUE(engine.Logs().empty());
}

TEST_F(InitializeFacebookTest, ExecuteClearsTheInitialisedFlagAgain) {
  TestEngine engine(StartupData(kFacebook, R"(["Facebook"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(3, kDt);
  ASSERT_TRUE(InitializeFacebook::IsInitialized());
  // Runs the finished step again by hand. No frame follows, so the flag is read straight after the
  // call.
  testsupport::StepAsset<InitializeFacebook>(engine, "Facebook").ExecuteStep(engine.Get());
  EXPECT_FALSE(InitializeFacebook::IsInitialized());
}

}  // namespace
