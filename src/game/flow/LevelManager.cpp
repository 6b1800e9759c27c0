/*
 * Loads levels as additive scenes, one at a time, beside the scene this component stands in.
 * SpawnLevel starts a routine that unloads the previous level, picks the next from the override or
 * the progress record, loads it, announces it and makes it active. _curLevel carries the loaded
 * scene's name from one run to the next, and _spawning keeps runs from overlapping. Apart from
 * play, a data check rejects entries of _levels that cannot be levels.
 */
#include "game/flow/LevelManager.h"

#include <cstdint>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/LoadContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneOperation.h"
#include "save/GameSaver.h"

TF_REGISTER_COMPONENT(LevelManager);

void LevelManager::Describe(platform::TypeBuilder<LevelManager>& t) {
  t.Field("_levelOverride", &LevelManager::_levelOverride)
      .Explain("-1: the progress record chooses the level; any other value: that level index");
  t.Field("_levels", &LevelManager::_levels)
      .Explain("the level scenes in play order; TutorialView lists one entry a level");
  t.Field("_onLevelLoaded", &LevelManager::_onLevelLoaded)
      .Explain("raised with the level's index once a level is loaded");
  t.Field("_onLevelUnloaded", &LevelManager::_onLevelUnloaded)
      .Explain("raised with the old level's index before it is unloaded");
  t.Operation("SpawnLevel", &LevelManager::SpawnLevel);
  t.CheckAgainstScene(&LevelManager::CheckLevelsAreLevels);
}

namespace {
// Searches the JSON depth first and stops at the first match. Only a string under the key "type"
// counts; the same text under another key is passed over.
bool HoldsComponent(const nlohmann::json& j, std::string_view type) {
  // Only objects and lists are gone into, and an object's "type" is met as its keys are.
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it->is_string() ? it.key() == "type" && it->get_ref<const std::string&>() == type
                          : it->is_structured() && HoldsComponent(*it, type))
        return true;
    }
    return false;
  }
  if (!j.is_array()) return false;
  for (const auto& item : j) {
    if (item.is_structured() && HoldsComponent(item, type)) return true;
  }
  return false;
}
}  // namespace

void LevelManager::CheckLevelsAreLevels(const LevelManager& self, platform::LoadContext& ctx) {
  const std::string& own = self.Object().GetScene().Name();
  for (std::size_t i = 0; i < self._levels.size(); ++i) {
    const std::string& name = self._levels[i].SceneName();
    const platform::SceneDef* def = ctx.Catalog().FindScene(name);
    std::string why;
    // FindScene can give null, so def is tested before its data is read; such a name is then
    // reported here only if it is this manager's own scene or the boot scene.
    if (name == own || (def && HoldsComponent(def->data, "LevelManager")))
      why = "holds a level manager";
    else if (name == ctx.Catalog().Game().boot)
      why = "is the boot scene";
    if (why.empty()) continue;
    auto list = ctx.Enter("_levels");
    auto entry = ctx.Enter(i);
    ctx.Fail("the scene \"" + name + "\" " + why +
             ", not a level: each level is a scene of its own, loaded beside this one");
  }
}

void LevelManager::SpawnLevel() {
  // A request made during a spawn is dropped, not queued.
  if (_spawning) return;
  _spawning = StartRoutine(StartSpawning());
}

namespace {
// Remainder with the sign of the dividend; with no levels the value itself.
int Reduce(int value, int count) {
  return count == 0 ? value : value % count;
}
}  // namespace

platform::Routine LevelManager::StartSpawning() {
  co_await platform::NextFrame{};
  // Empty until the first level has been chosen, so the first spawn has nothing to unload or
  // announce.
  if (!_curLevel.empty()) {
    // One less, wrapping like the record's 32-bit count rather than overflowing.
    const int previous =
        static_cast<int>(static_cast<std::uint32_t>(GameSaver::Save().PassThrough) - 1u);
    // Raised ahead of the unload, while the old scene's objects still exist. The index is derived
    // from the record: with 5 levels and PassThrough at 7 it is 6 % 5 = 1.
    _onLevelUnloaded->Raise(Reduce(previous, LevelCount()));
    co_await platform::WaitFor(GetEngine().UnloadScene(_curLevel));
  }
  if (_levelOverride == -1) {
    // Has to come first, as the two lines below read the Level it sets.
    UpdateSaveLevelInfo();
    co_await platform::WaitFor(LoadLevel(GameSaver::Save().Level));
    _onLevelLoaded->Raise(GameSaver::Save().Level);
  } else {
    co_await platform::WaitFor(LoadLevel(_levelOverride));
    _onLevelLoaded->Raise(_levelOverride);
  }
  // LoadLevel has put the new name in _curLevel. Listeners of _onLevelLoaded are raised before
  // this, so they run before the new scene is made active.
  GetEngine().SetActiveScene(GetEngine().FindScene(_curLevel));
  _spawning.Reset();
}

void LevelManager::UpdateSaveLevelInfo() {
  SaveGame& save = GameSaver::Save();
  // Play cycles through the list: with 5 levels, a PassThrough of 12 gives level 2. Only the
  // record in memory changes here; this method does not call SaveChanged.
  save.Level = Reduce(save.PassThrough, LevelCount());
}

platform::SceneOperationPtr LevelManager::LoadLevel(int index) {
  // An index past the end wraps, so 7 of 5 levels loads 2. The remainder keeps its sign, so -3
  // stays -3 and throws below. An empty list skips this step and throws for any index.
  if (!_levels.empty()) index = Reduce(index, LevelCount());
  if (index < 0 || index >= LevelCount())
    throw std::out_of_range("level index " + std::to_string(index) + " is outside the " +
                            std::to_string(LevelCount()) + " levels of " + Component::Label());
  _curLevel = _levels[static_cast<std::size_t>(index)].SceneName();
  platform::Log::Info("<color=red> Level with name: " + _curLevel + " is loaded </color>");
  return GetEngine().LoadSceneAdditive(_curLevel);
}
