#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "save/GameSaverBase.h"
#include "save/JsonSaver.h"

namespace Quorvel::GameSaver {

// A store for one record type T, all class-level: the record is read from the save file on
// first access, or made fresh and written when there is none. Changes to the record stay in
// memory until SaveChanged writes them.
//
// The bytes of a file the store cannot use whole are never written over: it is moved aside
// first (SData.json.bad), and when that fails nothing is written for the rest of the run.
template <class T>
class GameSaverGeneric : public GameSaverBase {
 public:
  static inline thread_local std::function<void()> OnBeforeSave;
  static inline thread_local std::function<void()> OnSaved;

  // The one record of the run; it stays valid until the saves are deleted.
  static T& Save() {
    InitializeOnFirstUse();
    if (save) return *save;
    const GameSaverSettings& settings = Settings();
    const std::string directory = settings.SavesFullDirectory();
    JsonSaver::RemoveStaleTemporaries(directory, settings.SaveName());
    SaveFileRead<T> read = JsonSaver::Read<T>(directory, settings.SaveName());
    const bool readWhole = read.record && read.fault.empty();
    save = read.record ? std::make_unique<T>(std::move(*read.record)) : std::make_unique<T>();
    if (!read.fault.empty())
      fileKept = !JsonSaver::KeepFaultyFile(directory, settings.SaveName(), read.fault,
                                            read.movable, read.record.has_value());
    if (!readWhole && !fileKept) JsonSaver::SaveToJson(save.get(), directory, settings.SaveName());
    JsonSaver::PrepareToWrite();
    return *save;
  }

  // Writes the record held now (an empty file when none is held). OnSaved follows a write that
  // reached the disk only.
  static void SaveChanged() {
    InitializeOnFirstUse();
    if (OnBeforeSave) OnBeforeSave();
    const GameSaverSettings& settings = Settings();
    if (fileKept) {
      JsonSaver::ReportNotSaved(
          settings.SavePath(),
          "the save file there could not be used nor moved aside, and is kept as it is");
      return;
    }
    const bool written =
        JsonSaver::SaveToFile(save.get(), settings.SavesFullDirectory(), settings.SavePath());
    if (written && OnSaved) OnSaved();
  }

  // Drops the record, the hooks and the first-use mark, and resets the shared state as well.
  static void ResetForTesting(GameSaverSettings* settings = nullptr) {
    save.reset();
    OnBeforeSave = nullptr;
    OnSaved = nullptr;
    initialized = false;
    fileKept = false;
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

  static inline thread_local std::unique_ptr<T> save;
  static inline thread_local bool initialized = false;
  // The file could not be used and stays where it is; writing would destroy it.
  static inline thread_local bool fileKept = false;
};

}  // namespace Quorvel::GameSaver
