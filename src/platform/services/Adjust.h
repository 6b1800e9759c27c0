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
  static bool IsStarted() { return started_; }
  static AdjustEnvironment Environment() { return environment_; }
  // Whether it was started with this app token; the token itself is never handed out.
  static bool StartedWithAppToken(std::string_view appToken) {
    return started_ && appToken_ == appToken;
  }

  static void ResetForTesting();

 private:
  static inline thread_local bool started_ = false;
  static inline thread_local AdjustEnvironment environment_ = AdjustEnvironment::Sandbox;
  static inline thread_local std::string appToken_;
};

}  // namespace platform::services
