/*
 * Loads the list of start-up steps from its resource and executes them in order, at most once to
 * completion.
 */
#include "startup/SdkInitializer.h"

#include "platform/core/Resources.h"
#include "platform/data/TypeBuilder.h"
#include "startup/InitializeSDK.h"

namespace Quorvel::SdkSeparator {

TF_REGISTER_TYPE(InitializationStep, "InitializationStep", Asset);
TF_REGISTER_TYPE(SdkInitializer, "SdkInitializer", Asset);

void SdkInitializer::Describe(platform::TypeBuilder<SdkInitializer>& t) {
  t.Field("steps", &SdkInitializer::steps)
      .Explain("the start-up steps, run in order once a run before the first scene; null: skipped");
}

void SdkInitializer::Initialize(platform::Engine& engine) {
  if (_isInitialized) return;
  for (const auto& step : steps) {
    if (InitializationStep* s = step.Get()) s->ExecuteStep(engine);
  }
  // Set only after the whole list has run. If a step throws, a later call begins again at the
  // first entry, so steps that had already run are executed once more.
  _isInitialized = true;
}

void InitializeSDK::Initialize(platform::Engine& engine) {
  if (auto* initializer = platform::Resources::Load<SdkInitializer>(initializerPath))
    initializer->Initialize(engine);
}

}  // namespace Quorvel::SdkSeparator
