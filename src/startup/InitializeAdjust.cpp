/*
 * Starts Adjust at most once a run, after TovikKit reports that it is initialised. Execute only
 * subscribes; the handler then unsubscribes, chooses the token for the platform, starts the
 * service and sets a flag. The flag and the environment belong to the run and not to the step, so
 * BindAdjustEvents can ask for them without holding a step. The flag means that start-up is over,
 * not that Adjust is running.
 */
#include "startup/InitializeAdjust.h"

#include <memory>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/core/RuntimePlatform.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/services/Adjust.h"
#include "platform/services/AdjustComponent.h"
#include "platform/services/TovikKit.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

InitializeAdjust::RunState& InitializeAdjust::Run() {
  return platform::RunContext::Current().State<RunState>();
}

TF_REGISTER_TYPE(InitializeAdjust, "InitializeAdjust", Asset);

using platform::services::AdjustEnvironment;

namespace {
const char* PlatformName(platform::RuntimePlatform p) {
  switch (p) {
    case platform::RuntimePlatform::Android:
      return "Android";
    case platform::RuntimePlatform::IOS:
      return "IOS";
    case platform::RuntimePlatform::Other:
      return "Other";
  }
  // Reached only by a value that no case above lists.
  return "Other";
}
}  // namespace

void InitializeAdjust::Describe(platform::TypeBuilder<InitializeAdjust>& t) {
  t.Field("androidToken", &InitializeAdjust::androidToken)
      .Explain(
          "the attribution service's app token on Android (never logged); empty: an error line "
          "there");
  t.Field("iosToken", &InitializeAdjust::iosToken)
      .Explain(
          "the attribution service's app token on iOS (never logged); empty: an error line there");
  t.Field("environment", &InitializeAdjust::environment)
      .Explain("the attribution service's environment the events go to");
}

void InitializeAdjust::ResetForTesting() {
  // Resets the run's flag and environment only; a step's own token and adjEnvironment stay as they
  // are.
  Run() = RunState{};
}

void InitializeAdjust::Execute(platform::Engine& engine) {
  const platform::Handle<InitializeAdjust> self(this);
  const platform::Handle<platform::Engine> on(&engine);
  _initializedToken = platform::services::TovikKit::OnInitialized().Add([self, on] {
    if (auto* step = self.Get()) step->Initialize(*on);
  });
}

AdjustEnvironment InitializeAdjust::ToAdjEnvironment(Environment value) {
  // Any value other than Production gives Sandbox, so an unexpected number cannot select the live
  // environment.
  return value == Environment::Production ? AdjustEnvironment::Production
                                          : AdjustEnvironment::Sandbox;
}

void InitializeAdjust::Initialize(platform::Engine& engine) {
  // Unsubscribing comes before the early return, so a second step in the same run also lets go of
  // the notification, although it starts nothing.
  platform::services::TovikKit::OnInitialized().Remove(_initializedToken);
  if (Run().initialized) return;
  // Must be set before InitAdjust, which reads it for its log line and for the configuration. The
  // run's copy is what CurrentEnvironment reports, even if the start is then skipped.
  adjEnvironment = ToAdjEnvironment(environment);
  Run().environment = adjEnvironment;
  switch (platform::Runtime::Platform()) {
    case platform::RuntimePlatform::Android:
      InitAdjust(engine, androidToken);
      break;
    case platform::RuntimePlatform::IOS:
      InitAdjust(engine, iosToken);
      break;
    case platform::RuntimePlatform::Other:
      platform::Log::Info(
          std::string("InitializeAdjust: Preventing initializing adjust on current platform: ") +
          PlatformName(platform::Runtime::Platform()));
      break;
  }
  // Set last, on the path of an empty token and of an unsupported platform too. A throw from
  // InitAdjust leaves it false, and BindAdjustEvents then keeps its events queued.
  Run().initialized = true;
}

void InitializeAdjust::InitAdjust(platform::Engine& engine, const std::string& adjustAppToken) {
  // Names the environment only; the token must stay out of this line.
  platform::Log::Info(std::string("AdjustInterface: Initializing Adjust with ") +
                      platform::services::AdjustEnvironmentName(adjEnvironment) + " environment");
  // An empty token is logged, not thrown, so Initialize still completes and the start-up steps are
  // not disturbed.
  if (adjustAppToken.empty()) {
    platform::Log::Error("Initialize Adjust: AppToken is empty, skipping initialization");
    return;
  }
  platform::services::AdjustConfig config(adjustAppToken, adjEnvironment, true);
  config.SetLogLevel(platform::services::AdjustLogLevel::Info);
  config.SetSendInBackground(true);
  engine.CreateObject("Adjust").AddComponent<platform::services::AdjustComponent>();
  platform::services::Adjust::Start(config);
}

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
