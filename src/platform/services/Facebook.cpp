#include "platform/services/Facebook.h"

#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTrace.h"

namespace platform::services {

bool Facebook::IsInitialized() {
  TraceCall("Facebook", "IsInitialized");
  return initialized_;
}

void Facebook::Init(Engine& engine, std::function<void()> onInitComplete) {
  TraceCall("Facebook", "Init");
  const int generation = generation_;
  engine.Schedule(ServiceSeconds(engine, "facebookInitDelay", 0.25f),
                  [generation, done = std::move(onInitComplete)] {
                    if (generation != generation_) return;
                    initialized_ = true;
                    if (done) done();
                  });
}

void Facebook::ActivateApp() {
  TraceCall("Facebook", "ActivateApp");
}

void Facebook::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                           const nlohmann::ordered_json& parameters) {
  nlohmann::ordered_json args = {{"logEvent", logEvent}};
  if (valueToSum) args["valueToSum"] = *valueToSum;
  if (!parameters.is_null()) args["parameters"] = parameters;
  TraceCall("Facebook", "LogAppEvent", args);
}

void Facebook::ResetForTesting() {
  initialized_ = false;
  ++generation_;
}

}  // namespace platform::services
