#include "app/DataWatcher.h"

#include <system_error>

namespace app {

DataWatcher::DataWatcher(std::string directory, double now)
    : directory_(std::move(directory)), lookedAt_(now) {
  running_ = seen_ = Take();
}

DataWatcher::Snapshot DataWatcher::Take() const {
  namespace fs = std::filesystem;
  Snapshot snapshot;
  std::error_code ec;
  // A file that goes between the listing and its stamp (an editor's temporary) is left out; the
  // next look sees the directory as it then is.
  for (fs::recursive_directory_iterator it(directory_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    const std::uintmax_t size = it->file_size(fileError);
    const fs::file_time_type time = it->last_write_time(fileError);
    if (!fileError) snapshot[it->path().generic_string()] = {size, time};
  }
  return snapshot;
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
