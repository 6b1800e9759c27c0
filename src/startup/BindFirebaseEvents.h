#pragma once

#include "startup/BindAnalyticsToTovikKit.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Always ready; its events are taken out at once and go nowhere on this platform.
class BindFirebaseEvents : public BindAnalyticsToTovikKit {
 public:
  static void Describe(platform::TypeBuilder<BindFirebaseEvents>& t) { DescribeSettings(t); }

 protected:
  bool IsReadyToFireEvents() override { return true; }
  void LogEvent(const TovikGameEvent& tovikEvent) override { LogFirebaseEvent(tovikEvent); }

 private:
  static void LogFirebaseEvent(const TovikGameEvent&) {}
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
