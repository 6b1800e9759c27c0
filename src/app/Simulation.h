#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "platform/core/RuntimePlatform.h"

namespace platform {
class DataCatalog;
}

namespace app {

struct CommandLine;
struct Wiring;

// `--simulate N`: every level played N times by the built-in players with a human hand, for a
// designer to see which level is too hard.
struct SimulationSettings {
  std::string dataDir;
  // Only this level; empty: every level of the level list.
  std::string level;
  long runs = 0;
  // The hand's delay after each moment a good player would touch, and its spread (seconds).
  float reaction = 0;
  float spread = 0;
  std::uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  platform::RuntimePlatform platform = platform::RuntimePlatform::Other;
  // Runs at once; 0: one a core.
  unsigned jobs = 0;
};

// How the runs of one level ended.
struct LevelOutcomes {
  std::string level;
  long runs = 0;
  // By star grade: [0] failed (shown as one star), [1] two stars, [2] three stars.
  std::array<long, 3> grades{};
  // Runs that published no grade before the cap (a level that never ends for this hand).
  long unfinished = 0;
  // Game seconds summed over the graded runs, for the mean length of a level.
  double gradedSeconds = 0;
  // Runs that wrote an error line, and the first such line of the earliest of them.
  long runsWithErrors = 0;
  std::string firstError;

  bool operator==(const LevelOutcomes&) const = default;
};

struct SimulationReport {
  std::vector<LevelOutcomes> levels;
  bool operator==(const SimulationReport&) const = default;
};

// The levels a simulation plays: the level manager's list in the data, in its order, or the
// one named. Throws std::invalid_argument naming what is missing.
std::vector<std::string> LevelsToSimulate(const std::string& dataDir, const std::string& level);

// Plays every run; the report is the same for the same settings whatever the number of jobs.
// The data must have been checked. Throws std::invalid_argument when the data has no
// "ScorePublished" channel to read the grades from.
SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players);
// The same on data already loaded and checked (settings.dataDir is not read again); every run
// plays a fresh copy of its assets.
SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players,
                          const platform::DataCatalog& data);

// The report as a table, one line a level (shares of the runs in per cent).
void WriteTable(const SimulationReport& report, const SimulationSettings& settings,
                std::ostream& out);
// The report as a stacked bar chart, one bar a level.
std::string ChartSvg(const SimulationReport& report, const SimulationSettings& settings);

// The whole tool: checks the data, simulates, prints the table on `out` and writes the chart
// to `chartFile`. Returns 0, 2 (a level that is not there, a chart that cannot be written) or
// 3 (bad data).
int RunSimulation(const CommandLine& cl, const Wiring& wiring, std::ostream& out,
                  std::ostream& err);

}  // namespace app
