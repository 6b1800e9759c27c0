#pragma once

#include <iosfwd>
#include <string>

namespace app {

// `--check`: loads and builds the whole data directory without running it and lists every data
// error on `out`, one a line ("<file>: <JSON path>: <reason>"), then a summary line. Returns 0
// when the data is sound, 3 when it is not.
int RunCheck(const std::string& dataDir, std::ostream& out);

}  // namespace app
