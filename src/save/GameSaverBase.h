#pragma once

#include <functional>

#include "platform/object/Handle.h"
#include "save/GameSaverSettings.h"

namespace Quorvel::GameSaver {

// The class-level state every store shares: the settings and the saves-deleted notification.
class GameSaverBase {
 public:
  // Raised to tell the stores that the saves are gone; each store sets it on its first use.
  static std::function<void()>& OnSavesDeleted();

  // The "GameSaverSettings" resource, or the defaults without one; resolved once per run.
  static GameSaverSettings& Settings();

  // Forgets the resolved settings and the notification; with `settings`, resolution yields it.
  static void ResetForTesting(GameSaverSettings* settings = nullptr);

 protected:
  GameSaverBase() = default;

 private:
  // The current run's (RunContext).
  struct RunState {
    std::function<void()> onSavesDeleted;
    platform::Handle<GameSaverSettings> settings;
  };
  static RunState& Run();
};

}  // namespace Quorvel::GameSaver
