/*
 * Traces each SDK call and plays out initialisation as a delayed callback on the engine. Init
 * itself changes no state; the scheduled callback sets the flag and then runs the caller's
 * completion.
 */
#include "platform/services/Facebook.h"

#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTrace.h"

namespace platform::services {

Facebook::RunState& Facebook::Run() {
  return RunContext::Current().State<RunState>();
}

bool Facebook::IsInitialized() {
  TraceCall("Facebook", "IsInitialized");
  return Run().initialized;
}

void Facebook::Init(Engine& engine, std::function<void()> onInitComplete) {
  TraceCall("Facebook", "Init");
  // Captured by value to be compared later: an Init asked at generation 0 and followed by a reset
  // finds 1, so neither the flag nor the completion happens.
  const int generation = Run().generation;
  engine.Schedule(ServiceSeconds(engine, "facebookInitDelay", 0.25f),
                  [generation, done = std::move(onInitComplete)] {
                    if (generation != Run().generation) return;
                    // Set first, so a completion that asks IsInitialized() already gets true.
                    Run().initialized = true;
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
  // An absent value leaves its key out, while a value of 0 is written.
  if (valueToSum) line.Number("valueToSum", *valueToSum);
  if (!parameters.is_null()) line.Json("parameters", parameters);
  line.Write();
}

void Facebook::ResetForTesting() {
  Run().initialized = false;
  ++Run().generation;
}

}  // namespace platform::services
