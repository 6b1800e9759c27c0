#pragma once

#include "startup/InitializationStep.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

// Records the moments at which the advertiser-tracking status may be applied: the publisher's
// SDK is initialised, and Facebook's initialisation has started or completed.
class SetATEStatus : public InitializationStep {
 public:
  enum class SetAteOrder { OnFbInitStart = 0, OnFbInitComplete = 1 };

  static void Describe(platform::TypeBuilder<SetATEStatus>& t);

  bool IsFbInitialized() const { return _fbInitialized; }
  bool IsTovikKitInitialized() const { return _tovikKitInitialized; }

 protected:
  void Execute(platform::Engine& engine) override;

 private:
  void FBInitialized() { _fbInitialized = true; }
  void TovikKitInitialized() { _tovikKitInitialized = true; }

  SetAteOrder _setAteOrder = SetAteOrder::OnFbInitComplete;
  bool _fbInitialized = false;
  bool _tovikKitInitialized = false;
};

}  // namespace Quorvel::SdkSeparator::TovikKitSteps

template <>
struct platform::EnumNames<Quorvel::SdkSeparator::TovikKitSteps::SetATEStatus::SetAteOrder> {
  using E = Quorvel::SdkSeparator::TovikKitSteps::SetATEStatus::SetAteOrder;
  static constexpr std::pair<E, const char*> values[] = {{E::OnFbInitStart, "OnFbInitStart"},
                                                         {E::OnFbInitComplete, "OnFbInitComplete"}};
};
