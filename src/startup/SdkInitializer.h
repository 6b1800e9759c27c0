#pragma once

#include <vector>

#include "platform/object/Handle.h"
#include "startup/InitializationStep.h"

namespace Quorvel::SdkSeparator {

// The ordered list of start-up steps, run once per run of the application.
class SdkInitializer : public platform::Asset {
 public:
  static void Describe(platform::TypeBuilder<SdkInitializer>& t);

  // Runs every step in list order, skipping empty entries; a step that throws ends the run
  // there and the failure goes to the caller, leaving IsInitialized false.
  void Initialize(platform::Engine& engine);
  bool IsInitialized() const { return _isInitialized; }

 private:
  std::vector<platform::Handle<InitializationStep>> steps;
  bool _isInitialized = false;
};

}  // namespace Quorvel::SdkSeparator
