#include "app/Wiring.h"

#include "app/autoplay/Players.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/TovikKit.h"
#include "startup/InitializeSDK.h"

#if !TF_WEB_BACKENDS
#include "app/Simulation.h"
#include "platform/data/JsonText.h"
#include "platform/data/Schema.h"
#endif

#if TF_WINDOW_BACKENDS
#include "app/WindowModule.h"
#elif TF_WEB_BACKENDS
#include "platform/backends/OpenAlAudio.h"
#include "platform/backends/web/WebDisplay.h"
#include "platform/backends/web/WebHaptics.h"
#include "platform/device/ClipAudio.h"
#endif

namespace app {

void SetUpProcess() {
  platform::UsePooledPhysicsAllocation();
  platform::Engine::UsePhysics(
      [](const platform::Engine& engine,
         platform::PhysicsConfiguration* shared) -> std::unique_ptr<platform::FrameSystem> {
        return std::make_unique<platform::PhysicsWorld>(engine, shared);
      });
}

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

#if !TF_WEB_BACKENDS
  w.simulate = &RunSimulation;
  w.schema = [](const std::string& title) {
    return platform::WriteJson(platform::DataFormatSchema(title), 2);
  };
#endif

#if TF_WINDOW_BACKENDS
  // The window, GL and audio back ends are a module beside the binary that only a window run
  // loads: a headless run loads none of their libraries.
  auto module = std::make_shared<WindowModule>(TF_WINDOW_MODULE);
  w.loadBackends = [module] { module->Backends(); };
  w.openWindow = [module](const platform::DisplayOptions& options) {
    return module->OpenWindow(options);
  };
  w.openAudio = [module](const platform::BackendLog& log) { return module->OpenAudio(log); };
  // A desktop has no haptics: the trace alone feels them.
#elif TF_WEB_BACKENDS
  w.openWindow = [](const platform::DisplayOptions& options) -> std::unique_ptr<platform::Display> {
    return std::make_unique<platform::WebDisplay>(options);
  };
  w.openAudio = [](const platform::BackendLog& log) -> std::unique_ptr<platform::AudioOutput> {
    std::string whyNot;
    std::unique_ptr<platform::OpenAlAudio> device = platform::OpenAlAudio::Open(whyNot);
    if (!device) {
      log(whyNot);
      return nullptr;
    }
    return std::make_unique<platform::ClipAudio>(std::move(device));
  };
  w.openHaptics = [] { return std::make_unique<platform::WebHaptics>(); };
#endif

  w.players = {
      &autoplay::MakeCylinderPlayer, &autoplay::MakeDrillPlayer, &autoplay::MakeFlowPlayer,
      &autoplay::MakePhonePlayer,    &autoplay::MakePressPlayer,
  };
  return w;
}

}  // namespace app
