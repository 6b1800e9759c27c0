#include "app/DataWatcher.h"

#include <system_error>

#include "platform/base/Log.h"
#include "platform/data/DataCatalog.h"

namespace app {

DataWatcher::DataWatcher(std::string directory, double now, Watched watched)
    : directory_(std::move(directory)), watched_(std::move(watched)), lookedAt_(now) {
  running_ = seen_ = Take();
}

void DataWatcher::Walk(const std::filesystem::path& folder, Snapshot& snapshot,
                       std::set<std::string>& unreadable) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A folder that cannot be listed is told once and passed over; the rest is watched.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fileError;
    const fs::file_status status = it->symlink_status(fileError);
    if (fileError) continue;
    if (fs::is_directory(status)) {
      Walk(it->path(), snapshot, unreadable);
      continue;
    }
    // A file that goes between the listing and its stamp (an editor's temporary) is left out;
    // the next look sees the directory as it then is.
    if (!it->is_regular_file(fileError)) continue;
    const std::string relative = it->path().lexically_relative(directory_).generic_string();
    const std::string name = it->path().filename().string();
    if (platform::DataCatalog::IsEditorFile(name) || (watched_ && !watched_(relative))) continue;
    const std::uintmax_t size = it->file_size(fileError);
    const fs::file_time_type time = it->last_write_time(fileError);
    if (!fileError) snapshot[relative] = {size, time};
  }
  if (ec) unreadable.insert(folder.string() + ": " + ec.message());
}

DataWatcher::Snapshot DataWatcher::Take() const {
  Snapshot snapshot;
  std::set<std::string> unreadable;
  Walk(directory_, snapshot, unreadable);
  for (const std::string& folder : unreadable)
    if (told_.insert(folder).second)
      platform::Log::Error("--watch cannot read the folder " + folder +
                           "; the rest of the data is watched");
  return snapshot;
}

void DataWatcher::TakeAsRunning() {
  running_ = seen_ = Take();
  changedAt_.reset();
}

bool DataWatcher::ShouldReload(double now) {
  if (now - lookedAt_ < kLookEvery) return false;
  lookedAt_ = now;
  Snapshot current = Take();
  if (current != seen_) {
    seen_ = std::move(current);
    changedAt_ = now;
    return false;
  }
  if (!changedAt_ || now - *changedAt_ < kSettle) return false;
  changedAt_.reset();
  // Saved and then put back as it was: nothing to reload.
  if (seen_ == running_) return false;
  running_ = seen_;
  return true;
}

}  // namespace app
