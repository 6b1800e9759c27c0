#pragma once

#include <string>

#include "game/flow/LevelManager.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

// Reports level starts, failures and completions to the publisher's SDK and to GameAnalytics,
// with the level number read from the save record at each report.
class AnalyticsLogger : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<AnalyticsLogger>& t);

  void InvokeLevelStarted();
  void InvokeLevelFailed();
  void InvokeLevelCompleted();

 protected:
  void OnCreate() override;

 private:
  // "level" and the number with at least three digits after any sign: 7 gives level007,
  // -5 gives level-005.
  static std::string CalculateStringLevel(int level);

  platform::Handle<LevelManager> _levelManager;
};
