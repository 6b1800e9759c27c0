#pragma once

#include "platform/services/Notification.h"
#include "startup/InitializationStep.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Starts Facebook once the publisher's SDK is initialised and tells when that has begun and
// when it is complete.
class InitializeFacebook : public InitializationStep {
 public:
  static void Describe(platform::TypeBuilder<InitializeFacebook>&) {}

  static platform::services::Notification<>& OnInitializeStarted();
  static platform::services::Notification<>& OnInitialized();
  static bool IsInitialized();

  // Clears the flag and both notifications' handlers.
  static void ResetForTesting();

 protected:
  void Execute(platform::Engine& engine) override;

 private:
  void InitFacebook(platform::Engine& engine);
  static void FBInitialized();

  platform::services::Notification<>::Token _initializedToken = 0;

  // The current run's (RunContext).
  struct RunState;
  static RunState& Run();
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
