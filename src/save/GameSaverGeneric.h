#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "save/GameSaverBase.h"
#include "save/JsonSaver.h"

namespace Quorvel::GameSaver {

// A store for one record type T, all class-level: the record is read from the save file on
// first access, or made fresh and written when there is none. Changes to the record stay in
// memory until SaveChanged writes them.
template <class T>
class GameSaverGeneric : public GameSaverBase {
 public:
  static inline std::function<void()> OnBeforeSave;
  static inline std::function<void()> OnSaved;

  // The one record of the run; it stays valid until the saves are deleted.
  static T& Save() {
    InitializeOnFirstUse();
    if (save) return *save;
    const GameSaverSettings& settings = Settings();
    if (std::optional<T> loaded =
            JsonSaver::LoadJson<T>(settings.SavesFullDirectory(), settings.SaveName())) {
      save = std::make_unique<T>(std::move(*loaded));
    } else {
      save = std::make_unique<T>();
      JsonSaver::SaveToJson(save.get(), settings.SavesFullDirectory(), settings.SaveName());
    }
    return *save;
  }

  // Writes the record held now (an empty file when none is held). OnSaved follows a write that
  // reached the disk only.
  static void SaveChanged() {
    InitializeOnFirstUse();
    if (OnBeforeSave) OnBeforeSave();
    const GameSaverSettings& settings = Settings();
    const bool written =
        JsonSaver::SaveToJson(save.get(), settings.SavesFullDirectory(), settings.SaveName());
    if (written && OnSaved) OnSaved();
  }

  // Drops the record, the hooks and the first-use mark, and resets the shared state as well.
  static void ResetForTesting(GameSaverSettings* settings = nullptr) {
    save.reset();
    OnBeforeSave = nullptr;
    OnSaved = nullptr;
    initialized = false;
    GameSaverBase::ResetForTesting(settings);
  }

 private:
  static void SavesDeleted() {
    save.reset();
    SaveChanged();
  }

  static void InitializeOnFirstUse() {
    if (initialized) return;
    initialized = true;
    OnSavesDeleted = &GameSaverGeneric::SavesDeleted;
  }

  static inline std::unique_ptr<T> save;
  static inline bool initialized = false;
};

}  // namespace Quorvel::GameSaver
