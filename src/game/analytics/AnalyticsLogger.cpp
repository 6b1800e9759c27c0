/*
 * Sends each reported level outcome to two services, TovikKit first and GameAnalytics second. The
 * three Invoke operations share one shape: they read PassThrough from the save record, give
 * TovikKit the plain number, and give GameAnalytics the text that CalculateStringLevel builds from
 * it.
 */
#include "game/analytics/AnalyticsLogger.h"

#include <cstdio>

#include "platform/data/TypeBuilder.h"
#include "platform/services/GameAnalytics.h"
#include "platform/services/TovikKit.h"
#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(AnalyticsLogger);

using platform::services::GameAnalytics;
using platform::services::GAProgressionStatus;
using platform::services::TovikKit;

void AnalyticsLogger::Describe(platform::TypeBuilder<AnalyticsLogger>& t) {
  t.Field("_levelManager", &AnalyticsLogger::_levelManager)
      .Explain("the level manager whose levels it reports");
  t.Operation("InvokeLevelStarted", &AnalyticsLogger::InvokeLevelStarted);
  t.Operation("InvokeLevelFailed", &AnalyticsLogger::InvokeLevelFailed);
  t.Operation("InvokeLevelCompleted", &AnalyticsLogger::InvokeLevelCompleted);
}

void AnalyticsLogger::OnCreate() {
  GameAnalytics::Initialize();
}

std::string AnalyticsLogger::CalculateStringLevel(int level) {
  // The padding counts digits, not the sign: -5 gives level-005. Widened first, since the
  // lowest int has no positive counterpart.
  const long long n = level;
  char digits[24];
  // Three digits is a minimum width, not a limit: 42 gives 042 and 1234 stays 1234. The longest
  // int text, -2147483648, takes 11 characters and a terminator, so it fits the buffer.
  std::snprintf(digits, sizeof digits, "%s%03lld", n < 0 ? "-" : "", n < 0 ? -n : n);
  return std::string("level") + digits;
}

void AnalyticsLogger::InvokeLevelStarted() {
  const int level = GameSaver::Save().PassThrough;
  TovikKit::LevelStarted(level);
  GameAnalytics::AddProgressionEvent(GAProgressionStatus::Start, CalculateStringLevel(level));
}

void AnalyticsLogger::InvokeLevelFailed() {
  const int level = GameSaver::Save().PassThrough;
  TovikKit::LevelFailed(level);
  GameAnalytics::AddProgressionEvent(GAProgressionStatus::Fail, CalculateStringLevel(level));
}

// The level is read when this runs, so it has to run before PassThrough is advanced, or the
// completion is reported under the next level.
void AnalyticsLogger::InvokeLevelCompleted() {
  const int level = GameSaver::Save().PassThrough;
  TovikKit::LevelComplete(level);
  GameAnalytics::AddProgressionEvent(GAProgressionStatus::Complete, CalculateStringLevel(level));
}
