/*
 * Traces each call and simulates a delayed initialisation through the engine's scheduler, guarded
 * by a generation count.
 */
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
  // The count is captured now and compared on completion: if Init saw 0 and a reset made it 1,
  // neither the flag nor the callback follows.
  const int generation = generation_;
  engine.Schedule(ServiceSeconds(engine, "facebookInitDelay", 0.25f),
                  [generation, done = std::move(onInitComplete)] {
                    if (generation != generation_) return;
                    // Set before the callback, which may itself ask IsInitialized.
                    initialized_ = true;
                    if (done) done();
                  });
}

void Facebook::ActivateApp() {
  TraceCall("Facebook", "ActivateApp");
}

void Facebook::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                           const nlohmann::ordered_json& parameters) {
  ServiceCallLine line("Facebook", "LogAppEvent");
  line.Text("logEvent", logEvent);
  // An absent value leaves the key out, while a given 0 is written.
  if (valueToSum) line.Number("valueToSum", *valueToSum);
  if (!parameters.is_null()) line.Json("parameters", parameters);
  line.Write();
}

void Facebook::ResetForTesting() {
  initialized_ = false;
  ++generation_;
}

}  // namespace platform::services
