/*
 * Keeps two flags that tell whether TovikKit and Facebook have reached the awaited points; Execute
 * clears them and subscribes the handlers that set them.
 */
#include "startup/SetATEStatus.h"

#include "platform/data/TypeBuilder.h"
#include "platform/services/TovikKit.h"
#include "startup/InitializeFacebook.h"

namespace Quorvel::SdkSeparator::TovikKitSteps {

TF_REGISTER_TYPE(SetATEStatus, "SetATEStatus", Asset);

void SetATEStatus::Describe(platform::TypeBuilder<SetATEStatus>& t) {
  t.Field("_setAteOrder", &SetATEStatus::_setAteOrder)
      .Explain("whether the tracking status waits for the social service's start or its end");
}

void SetATEStatus::Execute(platform::Engine&) {
  // The flags live in the asset, so they are cleared before the handlers that may set them are
  // added.
  _fbInitialized = false;
  _tovikKitInitialized = false;
  const platform::Handle<SetATEStatus> self(this);
  platform::services::TovikKit::OnInitialized().Add([self] {
    if (auto* step = self.Get()) step->TovikKitInitialized();
  });
  auto onFacebook = [self] {
    if (auto* step = self.Get()) step->FBInitialized();
  };
  // Exactly one Facebook notification is used. With OnFbInitStart the flag FBInitialized sets
  // means only that initialisation has begun.
  switch (_setAteOrder) {
    case SetAteOrder::OnFbInitComplete:
      InitializeFacebook::OnInitialized().Add(onFacebook);
      break;
    case SetAteOrder::OnFbInitStart:
      InitializeFacebook::OnInitializeStarted().Add(onFacebook);
      break;
  }
}

}  // namespace Quorvel::SdkSeparator::TovikKitSteps
