#pragma once

// A data directory with start-up steps, an engine on it, and every class-level state of the
// services and the steps reset around each case.

#include <string>

#include "platform/core/Resources.h"
#include "platform/data/DataCatalog.h"
#include "startup/InitializeAdjust.h"
#include "startup/InitializeFacebook.h"
#include "startup/SdkInitializer.h"
#include "support/ServicesHarness.h"

namespace testsupport {

class StartupReset {
 public:
  StartupReset() { Reset(); }
  ~StartupReset() { Reset(); }
  StartupReset(const StartupReset&) = delete;
  StartupReset& operator=(const StartupReset&) = delete;

 private:
  static void Reset() {
    Quorvel::SdkSeparator::TovikKitSteps::InitializeAdjust::ResetForTesting();
    Quorvel::SdkSeparator::TovikKitSteps::InitializeFacebook::ResetForTesting();
  }
  ServicesReset services_;
};

// Steps as shared assets (assets/steps.json) and the "SdkInitializer" resource listing
// `stepNames`, a JSON array.
inline DataDir StartupData(const std::string& stepsJson, const std::string& stepNames,
                           const std::string& servicesJson = "{}") {
  DataDir data = ServicesData(servicesJson);
  data.Assets("steps", stepsJson);
  data.Raw("resources/SdkInitializer.json",
           R"({"type": "SdkInitializer", "steps": )" + stepNames + "}");
  return data;
}

inline Quorvel::SdkSeparator::SdkInitializer& Initializer() {
  auto* initializer =
      platform::Resources::Load<Quorvel::SdkSeparator::SdkInitializer>("SdkInitializer");
  if (!initializer) throw std::logic_error("the data directory has no SdkInitializer resource");
  return *initializer;
}

// What the application does before its first frame: the publisher's boot and the start-up
// steps.
inline void RunStartup(TestEngine& engine) {
  platform::services::TovikKit::Boot(engine.Get());
  Initializer().Initialize(engine.Get());
}

template <class T>
T& StepAsset(TestEngine& engine, const std::string& name) {
  auto* asset = dynamic_cast<T*>(engine->Data().Assets().Find(name));
  if (!asset) throw std::logic_error("no step asset named " + name);
  return *asset;
}

}  // namespace testsupport
