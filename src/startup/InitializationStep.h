#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Asset.h"

namespace platform {
class Engine;
}

namespace Quorvel::SdkSeparator {

// One start-up step of the SdkInitializer's list. The base does nothing.
class InitializationStep : public platform::Asset {
 public:
  static void Describe(platform::TypeBuilder<InitializationStep>&) {}

  // `engine`: the engine the step's services work on.
  void ExecuteStep(platform::Engine& engine) { Execute(engine); }

 protected:
  virtual void Execute(platform::Engine&) {}
};

}  // namespace Quorvel::SdkSeparator
