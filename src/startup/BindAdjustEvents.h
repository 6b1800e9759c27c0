#pragma once

#include "startup/BindAnalyticsToTovikKit.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Forwards to the attribution service once InitializeAdjust has run its start-up.
class BindAdjustEvents : public BindAnalyticsToTovikKit {
 public:
  static void Describe(platform::TypeBuilder<BindAdjustEvents>& t) { DescribeSettings(t); }

 protected:
  bool IsReadyToFireEvents() override;
  void LogEvent(const TovikGameEvent& tovikEvent) override { LogAdjustEvent(tovikEvent); }

 private:
  static void LogAdjustEvent(const TovikGameEvent& tovikEvent);
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
