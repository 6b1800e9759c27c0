#include "platform/services/TovikKit.h"

#include "platform/core/Engine.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceTrace.h"

namespace platform::services {

Notification<>& TovikKit::OnInitialized() {
  thread_local Notification<> notification;
  return notification;
}

Notification<const TovikGameEvent&>& TovikKit::OnGameEvent() {
  thread_local Notification<const TovikGameEvent&> notification;
  return notification;
}

Notification<const TovikGameEvent&>& TovikKit::OnUaEvent() {
  thread_local Notification<const TovikGameEvent&> notification;
  return notification;
}

void TovikKit::Boot(Engine& engine) {
  engine.Schedule(ServiceSeconds(engine, "publisherInitDelay", 0), &TovikKit::ReportInitialized);
}

void TovikKit::ReportInitialized() {
  initialized_ = true;
  OnInitialized().Raise();
}

void TovikKit::LogLevelEvent(const char* call, const char* eventName,
                             const nlohmann::ordered_json& level,
                             const nlohmann::ordered_json& score) {
  nlohmann::ordered_json args = {{"level", level}};
  if (!score.is_null()) args["score"] = score;
  TraceCall("TovikKit", call, args);
  OnGameEvent().Raise(TovikGameEvent{eventName, args});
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
  initialized_ = false;
  OnInitialized().Clear();
  OnGameEvent().Clear();
  OnUaEvent().Clear();
}

}  // namespace platform::services
