/*
 * Writes initialisation and progression events to the service trace, keeping no state of its own.
 */
#include "platform/services/GameAnalytics.h"

#include "platform/services/ServiceTrace.h"

namespace platform::services {

namespace {
const char* StatusName(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  // Covers a value outside the enumerators.
  return "Start";
}
}  // namespace

void GameAnalytics::Initialize() {
  TraceCall("GameAnalytics", "Initialize");
}

void GameAnalytics::AddProgressionEvent(GAProgressionStatus status,
                                        const std::string& progression01) {
  // The temporary line lives until the end of the full expression, so the chain must end in Write
  // within it.
  ServiceCallLine("GameAnalytics", "AddProgressionEvent")
      .Text("status", StatusName(status))
      .Text("progression01", progression01)
      .Write();
}

}  // namespace platform::services
