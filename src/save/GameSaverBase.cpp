#include "save/GameSaverBase.h"

#include "platform/core/Resources.h"

namespace Quorvel::GameSaver {

thread_local std::function<void()> GameSaverBase::OnSavesDeleted;
thread_local platform::Handle<GameSaverSettings> GameSaverBase::_settings;

GameSaverSettings& GameSaverBase::Settings() {
  // A resource that has been unloaded since is resolved afresh rather than read stale.
  if (_settings.IsAlive()) return *_settings;
  GameSaverSettings* loaded = platform::Resources::Load<GameSaverSettings>("GameSaverSettings");
  _settings = loaded ? loaded : &GameSaverSettings::DefaultSettings();
  return *_settings;
}

void GameSaverBase::ResetForTesting(GameSaverSettings* settings) {
  _settings = settings;
  OnSavesDeleted = nullptr;
}

}  // namespace Quorvel::GameSaver
