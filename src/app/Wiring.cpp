#include "app/Wiring.h"

#include "app/autoplay/Players.h"
#include "platform/services/TovikKit.h"
#include "startup/InitializeSDK.h"

#if TF_WINDOW_BACKENDS
#include "platform/backends/GlDisplay.h"
#include "platform/backends/OpenAlAudio.h"
#elif TF_WEB_BACKENDS
#include "platform/backends/OpenAlAudio.h"
#include "platform/backends/web/WebDisplay.h"
#include "platform/backends/web/WebHaptics.h"
#endif

namespace app {

Wiring GameWiring() {
  Wiring w;
  w.windowTitle = "Toy Factory";
  w.messagePrefix = "toyfactory: ";

  // The publisher's stand-in first asks for its initialised report, then the start-up steps
  // subscribe to it; the report comes in a later frame, so both are in place by then.
  w.startupHooks = {
      &platform::services::TovikKit::Boot,
      &Quorvel::SdkSeparator::InitializeSDK::Initialize,
  };

  const std::string prefix = w.messagePrefix;
#if TF_WINDOW_BACKENDS
  w.openWindow = [](const platform::DisplayOptions& options) -> std::unique_ptr<platform::Display> {
    if (!platform::GlDisplay::HasDisplayServer()) return nullptr;
    return std::make_unique<platform::GlDisplay>(options);
  };
  w.openAudio = [prefix](std::ostream& err) -> std::unique_ptr<platform::AudioOutput> {
    return platform::OpenAlAudio::Open(err, prefix);
  };
  // A desktop has no haptics: the trace alone feels them.
#elif TF_WEB_BACKENDS
  w.openWindow = [](const platform::DisplayOptions& options) -> std::unique_ptr<platform::Display> {
    return std::make_unique<platform::WebDisplay>(options);
  };
  w.openAudio = [prefix](std::ostream& err) -> std::unique_ptr<platform::AudioOutput> {
    return platform::OpenAlAudio::Open(err, prefix);
  };
  w.openHaptics = [] { return std::make_unique<platform::WebHaptics>(); };
#else
  (void)prefix;
#endif

  w.players = {
      &autoplay::MakeCylinderPlayer, &autoplay::MakeDrillPlayer, &autoplay::MakeFlowPlayer,
      &autoplay::MakePhonePlayer,    &autoplay::MakePressPlayer,
  };
  return w;
}

}  // namespace app
