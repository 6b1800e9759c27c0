#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Errors.h"

namespace platform {
class DataCatalog;
}

namespace app {

// A data directory loaded and built with every error collected, not only the first. The check
// builds in a run context of its own and leaves the caller's as it found it.
struct CheckedData {
  std::unique_ptr<platform::DataCatalog> data;  // what could be loaded; sound when no errors
  std::vector<platform::DataError> errors;
};
CheckedData CheckDataDirectory(const std::string& dataDir);

// `--check`: loads and builds the whole data directory without running it and lists every data
// error on `out`, one a line ("<file>: <JSON path>: <reason>"), then a summary line. Returns 0
// when the data is sound, 3 when it is not.
int RunCheck(const std::string& dataDir, std::ostream& out);
// RunCheck's lines and exit code for a check already made.
int WriteCheck(const CheckedData& checked, const std::string& dataDir, std::ostream& out);

}  // namespace app
