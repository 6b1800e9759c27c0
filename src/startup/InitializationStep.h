#pragma once

#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace Quorvel::SdkSeparator {

// One start-up step of the SdkInitializer's list. The base does nothing.
class InitializationStep : public platform::Asset {
 public:
  static void Describe(platform::TypeBuilder<InitializationStep>&) {}

  void ExecuteStep() { Execute(); }

 protected:
  virtual void Execute() {}
};

}  // namespace Quorvel::SdkSeparator
