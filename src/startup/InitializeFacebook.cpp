/*
 * Starts Facebook after TovikKit is initialised and announces the start and the completion through
 * two notifications held in the run's state. Execute subscribes to TovikKit, InitFacebook makes
 * the call, and FBInitialized is the callback that ends the sequence. BindFBEvents and
 * SetATEStatus attach to these notifications.
 */
#include "startup/InitializeFacebook.h"

#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/services/Facebook.h"
#include "platform/services/TovikKit.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

TF_REGISTER_TYPE(InitializeFacebook, "InitializeFacebook", Asset);

using platform::services::Facebook;
using platform::services::Notification;

struct InitializeFacebook::RunState {
  bool initialized = false;
  Notification<> onInitializeStarted;
  Notification<> onInitialized;
};

InitializeFacebook::RunState& InitializeFacebook::Run() {
  return platform::RunContext::Current().State<RunState>();
}

bool InitializeFacebook::IsInitialized() {
  return Run().initialized;
}

Notification<>& InitializeFacebook::OnInitializeStarted() {
  return Run().onInitializeStarted;
}

Notification<>& InitializeFacebook::OnInitialized() {
  return Run().onInitialized;
}

void InitializeFacebook::ResetForTesting() {
  Run().initialized = false;
  // Handlers go as well as the flag, so steps of an earlier test hear nothing of a later start.
  OnInitializeStarted().Clear();
  OnInitialized().Clear();
}

void InitializeFacebook::Execute(platform::Engine& engine) {
  Run().initialized = false;
  const platform::Handle<InitializeFacebook> self(this);
  const platform::Handle<platform::Engine> on(&engine);
  _initializedToken = platform::services::TovikKit::OnInitialized().Add([self, on] {
    if (auto* step = self.Get()) step->InitFacebook(*on);
  });
}

void InitializeFacebook::InitFacebook(platform::Engine& engine) {
  platform::services::TovikKit::OnInitialized().Remove(_initializedToken);
  // Asks the service itself, not the run's flag, which Execute has cleared.
  if (Facebook::IsInitialized()) return;
  platform::Log::Info("FB initialization started");
  Facebook::Init(engine, &InitializeFacebook::FBInitialized);
  // Raised after Init returns, so listeners to the start must not assume that the request is still
  // to be made.
  if (OnInitializeStarted().HasHandlers()) OnInitializeStarted().Raise();
}

void InitializeFacebook::FBInitialized() {
  platform::Log::Info("FB initialization complete");
  Facebook::ActivateApp();
  // The flag must be set before the raise: BindFBEvents answers by draining its queues, and each
  // drain first asks IsInitialized. The other way round, the waiting events would stay queued.
  Run().initialized = true;
  if (OnInitialized().HasHandlers()) OnInitialized().Raise();
}

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
