#pragma once

#include "events/IntEvent.h"
#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "references/Variable.h"

// Counts what the stations report towards the level's goal, announces goal and progress, and
// finishes the level after a pause when the goal is met.
class LevelProgressController : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelProgressController>& t);

  void PostLevelGoal();
  void CheckLevelProgress();
  void CheckLevelProgress(bool okStatus);
  void CheckLevelProgress(float progress);

 private:
  platform::Routine FinishWithDelay();

  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _partsRequired;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _waitBeforeWin;
  platform::Handle<Quorvel::Event::VoidEvent> _onLevelFinished;
  platform::Handle<IntEvent> _onGoalPosted;
  platform::Handle<IntEvent> _onGoalUpdated;
  int _doneParts = 0;
};
