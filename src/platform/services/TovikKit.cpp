/*
 * Turns level calls into trace lines and events for subscribers, and reports initialisation after
 * a configured delay. Boot schedules ReportInitialized, which sets the flag and raises the
 * notification. The level methods differ only in the names they pass to LogLevelEvent, and they do
 * not wait for initialisation. The flag, handler lists and reusable event belong to the current
 * run.
 */
#include "platform/services/TovikKit.h"

#include <utility>

#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTrace.h"

namespace platform::services {

struct TovikKit::RunState {
  bool initialized = false;
  Notification<> onInitialized;
  Notification<const TovikGameEvent&> onGameEvent;
  Notification<const TovikGameEvent&> onUaEvent;
  // The level events' storage, taken for a call and handed back after it, so that the events
  // of play reuse it and take nothing from the heap; one raised from a handler makes its own.
  TovikGameEvent reused;
};

TovikKit::RunState& TovikKit::Run() {
  return RunContext::Current().State<RunState>();
}

bool TovikKit::IsInitialized() {
  return Run().initialized;
}

Notification<>& TovikKit::OnInitialized() {
  return Run().onInitialized;
}

Notification<const TovikGameEvent&>& TovikKit::OnGameEvent() {
  return Run().onGameEvent;
}

Notification<const TovikGameEvent&>& TovikKit::OnUaEvent() {
  return Run().onUaEvent;
}

void TovikKit::Boot(Engine& engine) {
  engine.Schedule(ServiceSeconds(engine, "publisherInitDelay", 0), &TovikKit::ReportInitialized);
}

void TovikKit::ReportInitialized() {
  // Set before the raise, so handlers that ask IsInitialized() get true. A handler added after the
  // raise is not called for it and has to ask instead.
  Run().initialized = true;
  OnInitialized().Raise();
}

void TovikKit::LogLevelEvent(const char* call, const char* eventName,
                             const nlohmann::ordered_json& level,
                             const nlohmann::ordered_json& score) {
  TovikGameEvent& reused = Run().reused;
  TovikGameEvent event = std::move(reused);
  event.eventName = eventName;
  nlohmann::ordered_json& args = event.eventParams;
  // The parameters are null on a run's first call and in one nested in a handler, because moving a
  // JSON value out leaves null behind.
  if (!args.is_object()) args = nlohmann::ordered_json::object();
  args.clear();  // keeps the members' room
  args["level"] = level;
  // A null score leaves the key out: level 3 alone gives {"level":3}, while a score of 0 adds
  // "score":0.
  if (!score.is_null()) args["score"] = score;
  // Traced before the raise, so this line comes ahead of whatever the handlers trace.
  TraceCall("TovikKit", call, args);
  OnGameEvent().Raise(event);
  // Replaces the storage a nested call may have handed back. If a handler throws, this is skipped
  // and a later call builds its parameters afresh.
  reused = std::move(event);
}

void TovikKit::LevelStarted(const nlohmann::ordered_json& level,
                            const nlohmann::ordered_json& score) {
  LogLevelEvent("LevelStarted", "level_started", level, score);
}

void TovikKit::LevelFailed(const nlohmann::ordered_json& level,
                           const nlohmann::ordered_json& score) {
  LogLevelEvent("LevelFailed", "level_failed", level, score);
}

void TovikKit::LevelComplete(const nlohmann::ordered_json& level,
                             const nlohmann::ordered_json& score) {
  LogLevelEvent("LevelComplete", "level_completed", level, score);
}

void TovikKit::ResetForTesting() {
  Run().initialized = false;
  OnInitialized().Clear();
  OnGameEvent().Clear();
  OnUaEvent().Clear();
}

}  // namespace platform::services
