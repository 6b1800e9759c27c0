/*
 * Drives the steps that forward TovikKit's game and UA events to the services, and checks what
 * reaches each service and when. Each case builds an engine from step JSON and a step order, runs
 * the startup, raises events on static TovikKit channels and advances frames up to or past the
 * point where a service is ready. Results come from the sdk trace lines, the queue sizes of the
 * step assets and the error lines. Whether an event is raised before or after readiness decides if
 * it waits or goes straight out, so the order of raises and frames matters.
 */
#include "startup/BindAnalyticsToTovikKit.h"

#include <gtest/gtest.h>

#include <string>

#include "startup/BindFBEvents.h"
#include "startup/BindFirebaseEvents.h"
#include "support/StartupHarness.h"

using platform::services::TovikGameEvent;
using platform::services::TovikKit;
using Quorvel::SdkSeparator::TovikKitSteps::BindFBEvents;
using testsupport::Lines;
using testsupport::SdkLines;
using testsupport::StartupData;
using testsupport::TestEngine;

namespace {

// Frames of 0.125 s: the publisher reports in frame 1, Facebook completes in frame 3.
constexpr float kDt = 0.125f;

// The default is a JSON null, meaning an event without parameters. Facebook's line then has no
// "parameters" key, while Adjust's has an empty "callbackParameters" object.
TovikGameEvent Event(const std::string& name, nlohmann::ordered_json params = nullptr) {
  return TovikGameEvent{name, std::move(params)};
}

class BindAnalyticsTest : public ::testing::Test {
 protected:
  // The sdk lines of one service, without their frame: "LogAppEvent {...}".
  Lines Calls(TestEngine& engine, const std::string& service, const std::string& call) {
    Lines out;
    for (const auto& line : SdkLines(engine)) {
      // From "3 Facebook LogAppEvent {...}", cutting after the first space drops the frame, the
      // match at position 0 keeps one service and call, and size() + 1 drops "Facebook " so that
      // "LogAppEvent {...}" is left.
      const auto space = line.find(' ');
      const std::string rest = line.substr(space + 1);
      if (rest.rfind(service + " " + call, 0) == 0) out.push_back(rest.substr(service.size() + 1));
    }
    return out;
  }
  // As a fixture member it is built before the test body and destroyed after the body's engine is
  // gone.
  testsupport::StartupReset reset_;
};

TEST_F(BindAnalyticsTest, WhatWaitedForFacebookGoesOutWhenItIsReadyGameEventsFirst) {
  TestEngine engine(StartupData(R"({
    "Facebook": {"type": "InitializeFacebook"},
    "ToFacebook": {"type": "BindFBEvents"}
  })",
                                R"(["Facebook", "ToFacebook"])"));
  testsupport::RunStartup(engine);
  // Raised first yet expected last below, which shows that the game queue is emptied before the UA
  // queue whatever the order of the raises.
  TovikKit::OnUaEvent().Raise(Event("install", {{"source", "ad"}}));
  TovikKit::OnGameEvent().Raise(Event("one"));
  TovikKit::OnGameEvent().Raise(Event("two"));
  // Stops one frame short of Facebook's completion, so "three", raised next, still has to wait in
  // the queue.
  engine.RunFrames(2, kDt);
  TovikKit::OnGameEvent().Raise(Event("three"));
  EXPECT_TRUE(Calls(engine, "Facebook", "LogAppEvent").empty());

  // Completion alone sends what waited; no further event is raised to trigger it.
  engine.RunFrames(1, kDt);
  EXPECT_EQ(
      Calls(engine, "Facebook", "LogAppEvent"),
      (Lines{R"(LogAppEvent {"logEvent":"one","valueToSum":1})",
             R"(LogAppEvent {"logEvent":"two","valueToSum":1})",
             R"(LogAppEvent {"logEvent":"three","valueToSum":1})",
             R"(LogAppEvent {"logEvent":"install","valueToSum":1,"parameters":{"source":"ad"}})"}));
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(BindAnalyticsTest, WithUaEventsOffTheyAreNeitherQueuedNorSent) {
  TestEngine engine(StartupData(R"({
    "Facebook": {"type": "InitializeFacebook"},
    "ToFacebook": {"type": "BindFBEvents", "_logUaEvents": false}
  })",
                                R"(["Facebook", "ToFacebook"])"));
  testsupport::RunStartup(engine);
  TovikKit::OnUaEvent().Raise(Event("install"));
  TovikKit::OnGameEvent().Raise(Event("one"));
  auto& step = testsupport::StepAsset<BindFBEvents>(engine, "ToFacebook");
  // Both events came before Facebook was ready, so a UA event that was held would be counted here.
  EXPECT_EQ(step.UaQueueSize(), 0u);
  EXPECT_EQ(step.GameQueueSize(), 1u);

  // Facebook is ready after these frames, so the second "install" checks that the setting also
  // stops direct sending, not just queueing.
  engine.RunFrames(3, kDt);
  TovikKit::OnUaEvent().Raise(Event("install"));
  EXPECT_EQ(Calls(engine, "Facebook", "LogAppEvent"),
            (Lines{R"(LogAppEvent {"logEvent":"one","valueToSum":1})"}));
}

TEST_F(BindAnalyticsTest, AnEventWithoutParametersGoesOutWithoutAny) {
  TestEngine engine(StartupData(R"({
    "Adjust": {"type": "InitializeAdjust"},
    "Facebook": {"type": "InitializeFacebook"},
    "ToAdjust": {"type": "BindAdjustEvents"},
    "ToFacebook": {"type": "BindFBEvents"}
  })",
                                R"(["Adjust", "Facebook", "ToAdjust", "ToFacebook"])"));
  testsupport::RunStartup(engine);
  // Both services are ready by now, so the event goes straight out instead of passing through a
  // queue.
  engine.RunFrames(3, kDt);
  TovikKit::OnGameEvent().Raise(Event("bare"));
  EXPECT_EQ(Calls(engine, "Adjust", "TrackEvent"),
            (Lines{R"(TrackEvent {"eventToken":"bare","callbackParameters":{}})"}));
  EXPECT_EQ(Calls(engine, "Facebook", "LogAppEvent"),
            (Lines{R"(LogAppEvent {"logEvent":"bare","valueToSum":1})"}));
}

TEST_F(BindAnalyticsTest, AParameterWithoutAValueCostsThatAdjustEventAlone) {
  TestEngine engine(StartupData(R"({
    "Adjust": {"type": "InitializeAdjust"},
    "ToAdjust": {"type": "BindAdjustEvents"}
  })",
                                R"(["Adjust", "ToAdjust"])"));
  testsupport::RunStartup(engine);
  engine.RunFrames(1, kDt);
  TovikKit::OnGameEvent().Raise(Event("before", {{"n", 1}}));
  // The null value makes this event fail as a whole: its valid "n" is not sent either. The events
  // on both sides of it still go out.
  TovikKit::OnGameEvent().Raise(Event("broken", {{"n", 2}, {"empty", nullptr}}));
  TovikKit::OnGameEvent().Raise(Event("after", {{"f", 0.5}, {"ok", true}, {"s", "x"}}));

  EXPECT_EQ(engine.Errors(),
            (Lines{"1 AnalyticsBinder::BindAdjustEvents: Exception on Log Event: "
                   "NullReferenceError: parameter \"empty\" of event \"broken\" has no value"}));
  // Adjust's callback parameters are all text, so 1 becomes "1", 0.5 becomes "0.5" and true
  // becomes "true".
  EXPECT_EQ(
      Calls(engine, "Adjust", "TrackEvent"),
      (Lines{
          R"(TrackEvent {"eventToken":"before","callbackParameters":{"n":"1"}})",
          R"(TrackEvent {"eventToken":"after","callbackParameters":{"f":"0.5","ok":"true","s":"x"}})"}));
}

TEST_F(BindAnalyticsTest, AdjustSendsWhatWaitedWithTheNextEventOfItsKindOnceReady) {
  TestEngine engine(StartupData(R"({
    "Adjust": {"type": "InitializeAdjust"},
    "ToAdjust": {"type": "BindAdjustEvents"}
  })",
                                R"(["Adjust", "ToAdjust"])"));
  testsupport::RunStartup(engine);
  TovikKit::OnGameEvent().Raise(Event("early"));
  TovikKit::OnUaEvent().Raise(Event("install"));
  // Adjust is up after this frame, but unlike Facebook's queues, these stay as they are until
  // another event arrives.
  engine.RunFrames(1, kDt);
  EXPECT_TRUE(Calls(engine, "Adjust", "TrackEvent").empty()) << "no notification flushes it";

  TovikKit::OnGameEvent().Raise(Event("next"));
  // Raising "next" first empties the game queue, so "early" goes ahead of it. "install" is missing
  // because the UA queue waits for a UA event of its own.
  EXPECT_EQ(Calls(engine, "Adjust", "TrackEvent"),
            (Lines{R"(TrackEvent {"eventToken":"early","callbackParameters":{}})",
                   R"(TrackEvent {"eventToken":"next","callbackParameters":{}})"}));
}

TEST_F(BindAnalyticsTest, WhileFacebookNeverReportsItsQueuesGrowAndNothingReachesIt) {
  // No InitializeFacebook step is listed, so nothing ever tells the binding step that Facebook is
  // ready.
  TestEngine engine(
      StartupData(R"({"ToFacebook": {"type": "BindFBEvents"}})", R"(["ToFacebook"])"));
  testsupport::RunStartup(engine);
  for (int i = 0; i < 3; ++i) TovikKit::OnGameEvent().Raise(Event("e"));
  TovikKit::OnUaEvent().Raise(Event("u"));
  // Ten frames go well past frame 3, where Facebook would have completed had it been started.
  engine.RunFrames(10, kDt);
  auto& step = testsupport::StepAsset<BindFBEvents>(engine, "ToFacebook");
  EXPECT_EQ(step.GameQueueSize(), 3u);
  EXPECT_EQ(step.UaQueueSize(), 1u);
  EXPECT_TRUE(Calls(engine, "Facebook", "LogAppEvent").empty());
}

TEST_F(BindAnalyticsTest, FlushingEmptyQueuesSendsAndLogsNothing) {
  TestEngine engine(StartupData(R"({
    "Facebook": {"type": "InitializeFacebook"},
    "ToFacebook": {"type": "BindFBEvents"}
  })",
                                R"(["Facebook", "ToFacebook"])"));
  testsupport::RunStartup(engine);
  // Runs past the completion in frame 3, so the flush has taken place with nothing waiting.
  engine.RunFrames(5, kDt);
  EXPECT_TRUE(Calls(engine, "Facebook", "LogAppEvent").empty());
  EXPECT_TRUE(engine.Errors().empty());
}

TEST_F(BindAnalyticsTest, EveryBindingStepGetsEveryEventAndTheFirebaseOneIsAlwaysReady) {
  TestEngine engine(StartupData(R"({
    "ToFirebase": {"type": "BindFirebaseEvents"},
    "ToFacebook": {"type": "BindFBEvents"},
    "ToFacebookToo": {"type": "BindFBEvents"}
  })",
                                R"(["ToFirebase", "ToFacebook", "ToFacebookToo"])"));
  testsupport::RunStartup(engine);
  TovikKit::OnGameEvent().Raise(Event("e"));
  using Quorvel::SdkSeparator::TovikKitSteps::BindFirebaseEvents;
  // No frame has run, yet the Firebase step holds nothing back. The two Facebook steps hold one
  // event each, so their queues belong to the step and are not shared.
  EXPECT_EQ(testsupport::StepAsset<BindFirebaseEvents>(engine, "ToFirebase").GameQueueSize(), 0u);
  EXPECT_EQ(testsupport::StepAsset<BindFBEvents>(engine, "ToFacebook").GameQueueSize(), 1u);
  EXPECT_EQ(testsupport::StepAsset<BindFBEvents>(engine, "ToFacebookToo").GameQueueSize(), 1u);
}

}  // namespace
