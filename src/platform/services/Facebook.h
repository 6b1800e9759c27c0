#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace platform::services {

// Stand-in for Facebook's SDK: an initialisation completes game.json's
// services.facebookInitDelay seconds of game time after it was asked (default 0.25), in the
// routine step of that frame. It traces what it is asked and sends nothing.
class Facebook {
 public:
  static bool IsInitialized();
  // The completion runs on `engine`, in its routine step.
  static void Init(Engine& engine, std::function<void()> onInitComplete);
  static void ActivateApp();
  // parameters: an object, or null for none.
  static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                          const nlohmann::ordered_json& parameters);

  static void ResetForTesting();

 private:
  // The current run's (RunContext).
  struct RunState {
    bool initialized = false;
    // Counts resets, so a completion asked for before one does not land after it.
    int generation = 0;
  };
  static RunState& Run();
};

}  // namespace platform::services
