#pragma once

#include <string>

namespace platform::services {

enum class GAProgressionStatus { Start, Complete, Fail };

// Stand-in for GameAnalytics' SDK: it traces what it is asked and sends nothing.
class GameAnalytics {
 public:
  static void Initialize();
  static void AddProgressionEvent(GAProgressionStatus status, const std::string& progression01);
};

}  // namespace platform::services
