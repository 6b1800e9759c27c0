/*
 * Keeps the settings and the saves-deleted hook in the current run's state, and resolves the
 * settings the first time they are asked for.
 */
#include "save/GameSaverBase.h"

#include "platform/base/RunContext.h"
#include "platform/core/Resources.h"

namespace Quorvel::GameSaver {

GameSaverBase::RunState& GameSaverBase::Run() {
  return platform::RunContext::Current().State<RunState>();
}

std::function<void()>& GameSaverBase::OnSavesDeleted() {
  return Run().onSavesDeleted;
}

GameSaverSettings& GameSaverBase::Settings() {
  // A resource that has been unloaded since is resolved afresh rather than read stale.
  platform::Handle<GameSaverSettings>& settings = Run().settings;
  if (settings.IsAlive()) return *settings;
  GameSaverSettings* loaded = platform::Resources::Load<GameSaverSettings>("GameSaverSettings");
  // The defaults go into the same handle as a loaded resource would, so the load is not tried
  // again while they are alive.
  settings = loaded ? loaded : &GameSaverSettings::DefaultSettings();
  return *settings;
}

void GameSaverBase::ResetForTesting(GameSaverSettings* settings) {
  Run().settings = settings;
  OnSavesDeleted() = nullptr;
}

}  // namespace Quorvel::GameSaver
