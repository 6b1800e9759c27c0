#pragma once

#include <string>

#include "platform/services/AdjustConfig.h"
#include "platform/services/Notification.h"
#include "startup/InitializationStep.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Starts the attribution service with the platform's app token once the publisher's SDK is
// initialised. The tokens are asset data and never written to any log.
class InitializeAdjust : public InitializationStep {
 public:
  enum class Environment { Sandbox = 0, Production = 1 };

  static void Describe(platform::TypeBuilder<InitializeAdjust>& t);

  // True once a step has run its start-up, whatever came of it.
  static bool Initialized() { return Run().initialized; }
  static platform::services::AdjustEnvironment CurrentEnvironment() { return Run().environment; }

  static void ResetForTesting();

 protected:
  void Execute(platform::Engine& engine) override;

 private:
  void Initialize(platform::Engine& engine);
  void InitAdjust(platform::Engine& engine, const std::string& adjustAppToken);
  static platform::services::AdjustEnvironment ToAdjEnvironment(Environment value);

  std::string androidToken;
  std::string iosToken;
  Environment environment = Environment::Production;
  platform::services::AdjustEnvironment adjEnvironment =
      platform::services::AdjustEnvironment::Sandbox;
  platform::services::Notification<>::Token _initializedToken = 0;

  // The current run's (RunContext).
  struct RunState {
    bool initialized = false;
    platform::services::AdjustEnvironment environment =
        platform::services::AdjustEnvironment::Sandbox;
  };
  static RunState& Run();
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps

template <>
struct platform::EnumNames<Quorvel::SdkSeparator::TovikKitSteps::InitializeAdjust::Environment> {
  using E = Quorvel::SdkSeparator::TovikKitSteps::InitializeAdjust::Environment;
  static constexpr std::pair<E, const char*> values[] = {{E::Sandbox, "Sandbox"},
                                                         {E::Production, "Production"}};
};
