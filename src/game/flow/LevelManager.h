#pragma once

#include <string>
#include <vector>

#include "events/IntEvent.h"
#include "platform/object/Component.h"
#include "platform/object/SceneOperation.h"
#include "scenes/SceneField.h"

// Swaps level scenes: unloads the one it loaded last, loads the next additively and makes it
// the active scene, and tells the level index on two channels.
class LevelManager : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelManager>& t);

  int LevelCount() const { return static_cast<int>(_levels.size()); }
  void SpawnLevel();
  // Each level is a scene of its own kind: not the boot scene, nor one with a level manager
  // (such as the one this manager stands in), which loaded beside it would run a second game.
  static void CheckLevelsAreLevels(const LevelManager& self, platform::LoadContext& ctx);

 private:
  platform::Routine StartSpawning();
  void UpdateSaveLevelInfo();
  platform::SceneOperationPtr LoadLevel(int index);

  int _levelOverride = -1;
  std::vector<Quorvel::SceneFieldProperty::SceneField> _levels;
  platform::Handle<IntEvent> _onLevelLoaded;
  platform::Handle<IntEvent> _onLevelUnloaded;
  std::string _curLevel;
  platform::RoutineHandle _spawning;
};
