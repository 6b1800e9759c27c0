#pragma once

#include "platform/services/Notification.h"
#include "startup/BindAnalyticsToTovikKit.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Forwards to Facebook, and sends what waited as soon as Facebook reports it is initialised.
class BindFBEvents : public BindAnalyticsToTovikKit {
 public:
  static void Describe(platform::TypeBuilder<BindFBEvents>& t) { DescribeSettings(t); }

 protected:
  void Execute(platform::Engine& engine) override;
  bool IsReadyToFireEvents() override;
  void LogEvent(const TovikGameEvent& tovikEvent) override { LogFacebookEvent(tovikEvent); }

 private:
  static void LogFacebookEvent(const TovikGameEvent& tovikEvent);
  void FBInitialized();

  platform::services::Notification<>::Token _fbInitializedToken = 0;
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
