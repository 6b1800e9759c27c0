/*
 * Turns station reports into goal and progress events and ends the level after an optional wait.
 * Reports come in two forms: the call without arguments, also reached through the bool one, counts
 * parts against _partsRequired, while the float one takes a fraction and leaves the count alone.
 * Both end in FinishWithDelay. _doneParts is not reset here, so the count lasts as long as the
 * component.
 */
#include "game/flow/LevelProgressController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Saturate.h"

TF_REGISTER_COMPONENT(LevelProgressController);

void LevelProgressController::Describe(platform::TypeBuilder<LevelProgressController>& t) {
  using L = LevelProgressController;
  t.Field("_partsRequired", &L::_partsRequired)
      .Explain("the parts a level needs; only the exact count finishes");
  t.Field("_waitBeforeWin", &L::_waitBeforeWin)
      .Explain("the wait between the last part and the level's end", "s");
  t.Field("_onLevelFinished", &L::_onLevelFinished)
      .Explain("raised when the count reaches the requirement, after the wait");
  t.Field("_onGoalPosted", &L::_onGoalPosted)
      .Explain("raised with the goal: the parts required, truncated (100 for a fraction)", "count");
  t.Field("_onGoalUpdated", &L::_onGoalUpdated)
      .Explain("raised with the parts done so far (the per cent for a fraction)", "count");
  t.Operation("PostLevelGoal", &L::PostLevelGoal);
  // The bare name of an overloaded method is ambiguous, so each cast picks one overload; the three
  // share an operation name and differ by parameter.
  t.Operation("CheckLevelProgress", static_cast<void (L::*)()>(&L::CheckLevelProgress));
  t.Operation("CheckLevelProgress", static_cast<void (L::*)(bool)>(&L::CheckLevelProgress));
  t.Operation("CheckLevelProgress", static_cast<void (L::*)(float)>(&L::CheckLevelProgress));
}

void LevelProgressController::PostLevelGoal() {
  _onGoalPosted->Raise(platform::SaturatingInt(_partsRequired->Value()));
}

void LevelProgressController::CheckLevelProgress() {
  // Posted again with each part, so listeners have the goal before the progress even if nobody
  // called PostLevelGoal.
  PostLevelGoal();
  ++_doneParts;
  _onGoalUpdated->Raise(_doneParts);
  // Only the exact count finishes: a fractional requirement is never met by counting.
  if (_partsRequired->Value() == static_cast<float>(_doneParts)) StartRoutine(FinishWithDelay());
}

void LevelProgressController::CheckLevelProgress(bool okStatus) {
  if (okStatus) CheckLevelProgress();
}

void LevelProgressController::CheckLevelProgress(float progress) {
  _onGoalPosted->Raise(100);
  // Capped at the goal of 100: 0.5 posts 50 and 1.2 posts 100.
  _onGoalUpdated->Raise(platform::SaturatingInt(std::min(progress * 100.0f, 100.0f)));
  // The tolerance lies on both sides of 1: 0.97 finishes the level, while 0.9 and 1.2 do not.
  if (std::fabs(progress - 1.0f) < 0.05f) StartRoutine(FinishWithDelay());
}

platform::Routine LevelProgressController::FinishWithDelay() {
  // The wait is optional: with no variable set, the finish is raised without a pause.
  if (_waitBeforeWin.IsSet()) co_await platform::WaitSeconds{_waitBeforeWin->Value()};
  _onLevelFinished->Raise();
}
