#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RunContext.h"
#include "platform/data/Errors.h"

namespace platform {
class DataCatalog;
class Engine;
}  // namespace platform

namespace app {

// A data directory loaded and built with every error collected, not only the first. The check
// builds in a run context of its own and leaves the caller's as it found it.
struct CheckedData {
  std::unique_ptr<platform::DataCatalog> data;  // what could be loaded; sound when no errors
  std::vector<platform::DataError> errors;
};
CheckedData CheckDataDirectory(const std::string& dataDir);

// The same check of data already loaded, made a part at a time (a scene or a template) while the
// game runs, for a host whose first frame must not wait for it (the page). It builds in a run
// context and an engine of its own, so the running game's random stream, resources and scenes
// are left as they were; its lines go where the caller's go.
class CheckInParts {
 public:
  explicit CheckInParts(const platform::DataCatalog& data);
  ~CheckInParts();
  CheckInParts(const CheckInParts&) = delete;
  CheckInParts& operator=(const CheckInParts&) = delete;

  bool Done() const { return next_ == parts_; }
  // Checks the next part; throws its first DataError.
  void Next();

 private:
  platform::RunContext context_;
  std::unique_ptr<platform::Engine> engine_;
  std::size_t next_ = 0;
  std::size_t parts_ = 0;
};

// `--check`: loads and builds the whole data directory without running it and lists every data
// error on `out`, one a line ("<file>: <JSON path>: <reason>"), then a summary line. Returns 0
// when the data is sound, 3 when it is not.
int RunCheck(const std::string& dataDir, std::ostream& out);
// RunCheck's lines and exit code for a check already made.
int WriteCheck(const CheckedData& checked, const std::string& dataDir, std::ostream& out);

}  // namespace app
