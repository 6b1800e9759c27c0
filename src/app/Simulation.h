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
  // How the human hand errs (docs/scene-format.md gives the defaults' sources).
  autoplay::HandSkill hand;
  // Also plays every level at each skill of kSweepSkills for the three-star curve.
  bool sweep = false;
  std::uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  platform::RuntimePlatform platform = platform::RuntimePlatform::Other;
  // Runs at once; 0: one a core.
  unsigned jobs = 0;
};

// The skills `--sweep` plays at: the hand's errors (lag, spreads, bias) divided by the skill.
inline constexpr std::array<float, 5> kSweepSkills{0.5f, 0.75f, 1, 1.5f, 2};

// The judged timings are counted in bins of this many seconds, from 0 to 1 s (the last bin
// holds everything above).
inline constexpr float kJudgedBin = 0.01f;
inline constexpr std::size_t kJudgedBins = 101;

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
  // The level judge's verdicts over every run: [0] bad, [1] good, [2] ideal.
  std::array<long, 3> verdicts{};
  // Whether the level has a judge, with its timing bounds (bad, good, ideal, good after).
  bool judged = false;
  std::array<float, 4> bands{};
  // The timings the judge was given, by bin of kJudgedBin seconds (empty: none judged).
  std::vector<long> timings;
  // With a sweep: the three-star runs at each skill of kSweepSkills.
  std::vector<long> sweepThreeStars;

  bool operator==(const LevelOutcomes&) const = default;
};

struct SimulationReport {
  std::vector<LevelOutcomes> levels;
  bool operator==(const SimulationReport&) const = default;
};

// The levels a simulation plays: the level manager's list in the data, in its order, or the
// one named. Throws std::invalid_argument naming what is missing.
std::vector<std::string> LevelsToSimulate(const std::string& dataDir, const std::string& level);

// What a simulation's runs cost, read from each run's thread's processor clock: the whole runs,
// and of that their frames with the players' decisions; the rest is each run's set-up (its
// assets, engine and scene) and teardown.
struct SimulationCost {
  double runCpuSeconds = 0;
  double frameCpuSeconds = 0;
};

// Plays every run; the report is the same for the same settings whatever the number of jobs.
// The data must have been checked. Throws std::invalid_argument when the data has no
// "ScorePublished" channel to read the grades from.
SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players);
// The same on data already loaded and checked (settings.dataDir is not read again); every run
// plays a fresh copy of its assets. With `cost`, each run is timed and the times added to it.
SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players, const platform::DataCatalog& data,
                          SimulationCost* cost = nullptr);

// A 95% Wilson score interval on the share `count / of`, as fractions.
struct Interval {
  double low = 0;
  double high = 0;
};
Interval WilsonInterval(long count, long of);

// The report as a table, one line a level (shares of the runs in per cent with their 95%
// intervals, the verdict counts), then the sweep's three-star shares when there is one.
void WriteTable(const SimulationReport& report, const SimulationSettings& settings,
                std::ostream& out);
// The report as a stacked bar chart, one bar a level; the judged timings of each level over its
// bands; with a sweep, the three-star share of each level against the skill.
std::string ChartSvg(const SimulationReport& report, const SimulationSettings& settings);

// The whole tool: checks the data, simulates, prints the table on `out` and writes the chart
// to `chartFile`. Returns 0, 2 (a level that is not there, a chart that cannot be written) or
// 3 (bad data).
int RunSimulation(const CommandLine& cl, const Wiring& wiring, std::ostream& out,
                  std::ostream& err);

}  // namespace app
