#pragma once

#include "platform/services/AdjustConfig.h"
#include "platform/services/AdjustEvent.h"

#include <string>
#include <string_view>

namespace platform::services {

// Stand-in for the attribution service's SDK: it traces what it is asked and sends nothing.
class Adjust {
 public:
  static void Start(const AdjustConfig& config);
  static void TrackEvent(const AdjustEvent& event);
  static bool IsStarted() { return Run().started; }
  static AdjustEnvironment Environment() { return Run().environment; }
  // Whether it was started with this app token; the token itself is never handed out.
  static bool StartedWithAppToken(std::string_view appToken) {
    return Run().started && Run().appToken == appToken;
  }

  static void ResetForTesting();

 private:
  // The current run's (RunContext).
  struct RunState {
    bool started = false;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    std::string appToken;
  };
  static RunState& Run();
};

}  // namespace platform::services
