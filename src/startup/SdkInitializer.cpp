#include "startup/SdkInitializer.h"

#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "startup/InitializeSDK.h"

namespace Quorvel::SdkSeparator {

TF_REGISTER_TYPE(InitializationStep, "InitializationStep", Asset);
TF_REGISTER_TYPE(SdkInitializer, "SdkInitializer", Asset);
TF_STARTUP_HOOK(InitializeSDK::Initialize);

void SdkInitializer::Describe(platform::TypeBuilder<SdkInitializer>& t) {
  t.Field("steps", &SdkInitializer::steps);
  t.Operation("Initialize", &SdkInitializer::Initialize);
}

void SdkInitializer::Initialize() {
  if (_isInitialized) return;
  for (const auto& step : steps) {
    if (InitializationStep* s = step.Get()) s->ExecuteStep();
  }
  _isInitialized = true;
}

void InitializeSDK::Initialize() {
  if (auto* initializer = platform::Resources::Load<SdkInitializer>(initializerPath))
    initializer->Initialize();
}

}  // namespace Quorvel::SdkSeparator
