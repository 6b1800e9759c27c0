#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/RunContext.h"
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
  static std::function<void()>& OnBeforeSave() { return Run().onBeforeSave; }
  static std::function<void()>& OnSaved() { return Run().onSaved; }

  // The one record of the run; it stays valid until the saves are deleted.
  static T& Save() {
    InitializeOnFirstUse();
    std::unique_ptr<T>& save = Run().save;
    if (save) return *save;
    const GameSaverSettings& settings = Settings();
    const std::string directory = settings.SavesFullDirectory();
    JsonSaver::RemoveStaleTemporaries(directory, settings.SaveName());
    SaveFileRead<T> read = JsonSaver::Read<T>(directory, settings.SaveName());
    const bool readWhole = read.record && read.fault.empty();
    save = read.record ? std::make_unique<T>(std::move(*read.record)) : std::make_unique<T>();
    if (!read.fault.empty())
      Run().fileKept = !JsonSaver::KeepFaultyFile(directory, settings.SaveName(), read.fault,
                                                  read.movable, read.record.has_value());
    if (!readWhole && !Run().fileKept)
      JsonSaver::SaveToJson(save.get(), directory, settings.SaveName());
    JsonSaver::PrepareToWrite();
    return *save;
  }

  // Writes the record held now (an empty file when none is held). OnSaved follows a write that
  // reached the disk only.
  static void SaveChanged() {
    InitializeOnFirstUse();
    RunState& run = Run();
    if (run.onBeforeSave) run.onBeforeSave();
    const GameSaverSettings& settings = Settings();
    if (run.fileKept) {
      JsonSaver::ReportNotSaved(
          settings.SavePath(),
          "the save file there could not be used nor moved aside, and is kept as it is");
      return;
    }
    const bool written =
        JsonSaver::SaveToFile(run.save.get(), settings.SavesFullDirectory(), settings.SavePath());
    if (written && run.onSaved) run.onSaved();
  }

  // Drops the record, the hooks and the first-use mark, and resets the shared state as well.
  static void ResetForTesting(GameSaverSettings* settings = nullptr) {
    Run() = RunState{};
    GameSaverBase::ResetForTesting(settings);
  }

 private:
  static void SavesDeleted() {
    Run().save.reset();
    SaveChanged();
  }

  static void InitializeOnFirstUse() {
    RunState& run = Run();
    if (run.initialized) return;
    run.initialized = true;
    OnSavesDeleted() = &GameSaverGeneric::SavesDeleted;
  }

  // The current run's (RunContext).
  struct RunState {
    std::function<void()> onBeforeSave;
    std::function<void()> onSaved;
    std::unique_ptr<T> save;
    bool initialized = false;
    // The file could not be used and stays where it is; writing would destroy it.
    bool fileKept = false;
  };
  static RunState& Run() { return platform::RunContext::Current().State<RunState>(); }
};

}  // namespace Quorvel::GameSaver
