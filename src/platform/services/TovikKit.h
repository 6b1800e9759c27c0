#pragma once

#include "platform/services/Notification.h"
#include "platform/services/TovikGameEvent.h"

namespace platform {
class Engine;
}

namespace platform::services {

// Stand-in for the publisher's analytics-and-advertising SDK. It reports itself initialised
// game.json's services.publisherInitDelay seconds of game time after start-up (default 0: on
// the first frame) and hands every event it logs to its subscribers at once. Nothing is sent.
class TovikKit {
 public:
  static Notification<>& OnInitialized();
  static Notification<const TovikGameEvent&>& OnGameEvent();
  static Notification<const TovikGameEvent&>& OnUaEvent();
  static bool IsInitialized();

  // The level events: each becomes a game event "level_started", "level_failed" or
  // "level_completed" with the parameter "level", and "score" only when one is given.
  static void LevelStarted(const nlohmann::ordered_json& level,
                           const nlohmann::ordered_json& score = nullptr);
  static void LevelFailed(const nlohmann::ordered_json& level,
                          const nlohmann::ordered_json& score = nullptr);
  static void LevelComplete(const nlohmann::ordered_json& level,
                            const nlohmann::ordered_json& score = nullptr);

  // Start-up hook: asks the engine for the initialised report.
  static void Boot(Engine& engine);

  // Forgets the handlers and the initialised state.
  static void ResetForTesting();

 private:
  static void ReportInitialized();
  static void LogLevelEvent(const char* call, const char* eventName,
                            const nlohmann::ordered_json& level,
                            const nlohmann::ordered_json& score);

  // The current run's (RunContext).
  struct RunState;
  static RunState& Run();
};

}  // namespace platform::services
