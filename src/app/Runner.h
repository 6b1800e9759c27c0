#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Runs toyfactory with these arguments; returns the exit code (0 done, 2 bad command line or
// input file, 3 bad data). The trace and log go to `out`, complaints to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
