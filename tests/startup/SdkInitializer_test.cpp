/*
 * Feeds lists of start-up steps to the SdkInitializer resource and checks which steps ran, in what
 * order, and what state is left behind. Each case writes a data directory with the steps of kSteps
 * and a list naming some of them, starts an engine on it, then initialises either through the
 * resource or through InitializeSDK. Steps leave their labels in one process-wide record, which
 * the fixture empties before each case.
 */
#include "startup/SdkInitializer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Startup.h"
#include "platform/data/TypeBuilder.h"
#include "startup/InitializeSDK.h"
#include "support/StartupHarness.h"

using Quorvel::SdkSeparator::InitializationStep;
using Quorvel::SdkSeparator::InitializeSDK;
using testsupport::Initializer;
using testsupport::StartupData;
using testsupport::TestEngine;

namespace {

// Writes its label to a shared record when run, and fails instead when told to.
class RecordingStep : public InitializationStep {
 public:
  static void Describe(platform::TypeBuilder<RecordingStep>& t) {
    t.Field("label", &RecordingStep::label_);
    t.Field("fail", &RecordingStep::fail_);
  }
  static std::vector<std::string>& Runs() {
    static std::vector<std::string> runs;
    return runs;
  }

 protected:
  void Execute(platform::Engine&) override {
    // Throws before the label is recorded, so a failed step leaves no trace in Runs().
    if (fail_) throw std::invalid_argument("step " + label_ + " cannot start");
    Runs().push_back(label_);
  }

 private:
  std::string label_;
  bool fail_ = false;
};
TF_REGISTER_TYPE(RecordingStep, "RecordingStep", Asset);

// Only "Broken" sets "fail"; the others leave the key out and keep the default of false.
constexpr const char* kSteps = R"({
  "A": {"type": "RecordingStep", "label": "A"},
  "B": {"type": "RecordingStep", "label": "B"},
  "C": {"type": "RecordingStep", "label": "C"},
  "Broken": {"type": "RecordingStep", "label": "Broken", "fail": true}
})";

class SdkInitializerTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordingStep::Runs().clear(); }
  // As a member it resets the services and steps before SetUp, and again once the case's engine, a
  // local of the test body, is gone.
  testsupport::StartupReset reset_;
};

TEST_F(SdkInitializerTest, RunsTheStepsInListOrderSkippingEmptyEntries) {
  // B stands before A so that running by name or by order of definition would show up as a wrong
  // record.
  TestEngine engine(StartupData(kSteps, R"(["B", null, "A"])"));
  Initializer().Initialize(engine.Get());
  EXPECT_EQ(RecordingStep::Runs(), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(Initializer().IsInitialized());
}

TEST_F(SdkInitializerTest, ASecondInitializeRunsNoStep) {
  TestEngine engine(StartupData(kSteps, R"(["A"])"));
  Initializer().Initialize(engine.Get());
  Initializer().Initialize(engine.Get());
  EXPECT_EQ(RecordingStep::Runs(), (std::vector<std::string>{"A"}));
}

TEST_F(SdkInitializerTest, AnEmptyListIsInitialisedAtOnce) {
  TestEngine engine(StartupData(kSteps, "[]"));
  Initializer().Initialize(engine.Get());
  EXPECT_TRUE(Initializer().IsInitialized());
}

TEST_F(SdkInitializerTest, AFailingStepEndsTheRunThereAndLeavesItUninitialised) {
  TestEngine engine(StartupData(kSteps, R"(["A", "Broken", "C"])"));
  EXPECT_THROW(InitializeSDK::Initialize(engine.Get()), std::invalid_argument);
  EXPECT_EQ(RecordingStep::Runs(), (std::vector<std::string>{"A"}));
  EXPECT_FALSE(Initializer().IsInitialized());
}

TEST_F(SdkInitializerTest, AFailingStepAtStartUpIsReportedAsOneErrorLine) {
  TestEngine engine(StartupData(kSteps, R"(["Broken", "C"])"));
  // The boundary the start-up hooks run in.
  const platform::StartupHook hooks[] = {&InitializeSDK::Initialize};
  platform::RunStartupHooks(engine.Get(), hooks);
  // The leading 0 is the frame number, as the engine has run no further than its start.
  EXPECT_EQ(engine.Errors(), (testsupport::Lines{"0 ArgumentError: step Broken cannot start"}));
  EXPECT_TRUE(RecordingStep::Runs().empty());
}

TEST_F(SdkInitializerTest, StartUpWithoutTheResourceDoesNothing) {
  // Uses ServicesData rather than StartupData, so the steps exist but no SdkInitializer resource
  // lists them.
  testsupport::DataDir data = testsupport::ServicesData();
  data.Assets("steps", kSteps);
  TestEngine engine(data);
  // Drops the lines of the engine's own start, so the last check sees only what Initialize writes.
  engine.Capture().Clear();
  InitializeSDK::Initialize(engine.Get());
  EXPECT_TRUE(RecordingStep::Runs().empty());
  EXPECT_TRUE(engine.Capture().Lines().empty());
}

TEST_F(SdkInitializerTest, StartUpRunsTheNamedResource) {
  TestEngine engine(StartupData(kSteps, R"(["C"])"));
  InitializeSDK::Initialize(engine.Get());
  EXPECT_EQ(RecordingStep::Runs(), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(Initializer().IsInitialized());
}

}  // namespace
