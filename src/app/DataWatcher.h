#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace app {

// `--watch`: tells when a file of the data directory was saved. It looks at every file's size
// and modification time a few times a second, and answers once the directory has stayed the same
// for a moment after a change, so that a save that writes several files, or a temporary file and
// then a rename, reloads the data once and never half-written.
class DataWatcher {
 public:
  // How often the directory is looked at, and how long it must stay the same after a change.
  static constexpr double kLookEvery = 0.2;
  static constexpr double kSettle = 0.3;

  // Whether a file (by its path relative to the directory, '/'-separated) is one the data is
  // read from; the others never reload it. Editors' lock, swap and backup files never do.
  using Watched = std::function<bool(const std::string& relative)>;

  // Takes the directory as it is now as the data that runs. Without `watched`, every file is.
  DataWatcher(std::string directory, double now, Watched watched = {});

  // `now`: seconds on a steady clock. True once when the files changed and have settled.
  bool ShouldReload(double now);
  // The data was read again: the directory as it is now is what runs (the files the new data
  // names are watched from now on).
  void TakeAsRunning();

 private:
  using Stamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
  using Snapshot = std::map<std::string, Stamp>;
  Snapshot Take() const;
  void Walk(const std::filesystem::path& folder, Snapshot& snapshot,
            std::set<std::string>& unreadable) const;

  std::string directory_;
  Watched watched_;
  // Folders that could not be read, each told once.
  mutable std::set<std::string> told_;
  Snapshot running_;                 // what the running data was read from
  Snapshot seen_;                    // at the last look
  std::optional<double> changedAt_;  // the last look that saw a change not yet reloaded
  double lookedAt_;
};

}  // namespace app
