/*
 * Records attribution calls as trace lines and keeps what the latest Start was given in the
 * current run's state. A repeated Start overwrites the flag, environment and token, which the
 * header's queries read back. TrackEvent writes its line without checking that Start came first.
 */
#include "platform/services/Adjust.h"

#include "platform/base/RunContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/services/AdjustComponent.h"
#include "platform/services/ServiceTrace.h"

namespace platform::services {

Adjust::RunState& Adjust::Run() {
  return RunContext::Current().State<RunState>();
}

TF_REGISTER_TYPE(AdjustComponent, "AdjustComponent", Component);

namespace {
const char* LogLevelName(AdjustLogLevel level) {
  switch (level) {
    case AdjustLogLevel::Verbose:
      return "verbose";
    case AdjustLogLevel::Debug:
      return "debug";
    case AdjustLogLevel::Info:
      return "info";
    case AdjustLogLevel::Warn:
      return "warn";
    case AdjustLogLevel::Error:
      return "error";
    case AdjustLogLevel::Suppress:
      return "suppress";
  }
  // Reached only by a value that is none of the enumerators, since every case returns.
  return "info";
}
}  // namespace

const char* AdjustEnvironmentName(AdjustEnvironment environment) {
  return environment == AdjustEnvironment::Production ? "Production" : "Sandbox";
}

void Adjust::Start(const AdjustConfig& config) {
  // The app token stays out of the trace: it only says whether one was given.
  TraceCall("Adjust", "Start",
            {{"appToken", config.AppToken().empty() ? "" : "(hidden)"},
             {"environment", AdjustEnvironmentName(config.Environment())},
             {"allowSuppressLogLevel", config.AllowSuppressLogLevel()},
             {"logLevel", LogLevelName(config.LogLevel())},
             {"sendInBackground", config.SendInBackground()}});
  Run().started = true;
  Run().environment = config.Environment();
  Run().appToken = config.AppToken();
}

void Adjust::TrackEvent(const AdjustEvent& event) {
  ServiceCallLine line("Adjust", "TrackEvent");
  line.Text("eventToken", event.EventToken()).BeginObject("callbackParameters");
  // Parameters keep the order they were added in. Token "abc" with level "3" gives
  // {"eventToken":"abc","callbackParameters":{"level":"3"}}; without parameters the inner object
  // is still written, as {}.
  for (const auto& [key, value] : event.CallbackParameters()) line.Text(key, value);
  line.EndObject().Write();
}

// Puts back the values a fresh RunState has.
void Adjust::ResetForTesting() {
  Run().started = false;
  Run().environment = AdjustEnvironment::Sandbox;
  Run().appToken.clear();
}

}  // namespace platform::services
