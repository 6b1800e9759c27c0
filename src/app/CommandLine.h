#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RuntimePlatform.h"

namespace app {

// One --screenshot FILE@FRAME.
struct Screenshot {
  std::string file;
  long frame = 0;
  bool operator==(const Screenshot&) const = default;
};

// toyfactory's command line.
struct CommandLine {
  // The longest headless frame: more would be no frame of a game, and every second of it is
  // work for the physics catch-up.
  static constexpr float kLongestDt = 10;
  // The shortest: below it a minute of game is more frames than any loop is meant to count.
  static constexpr float kShortestDt = 1e-4f;
  // The most runs a level --simulate plays: more would not end in any sitting.
  static constexpr long kMostSimulatedRuns = 1000000000;

  std::string dataDir;
  std::string saveDir;
  bool headless = false;
  std::optional<long> frames;
  float dt = 1.0f / 60.0f;
  std::string scene;
  std::string inputFile;
  bool trace = false;
  bool autoplay = false;
  bool stats = false;
  std::uint64_t seed = 1;
  platform::RuntimePlatform platform = platform::RuntimePlatform::Other;
  // Each --screenshot, in frame order (one frame's in the order given).
  std::vector<Screenshot> screenshots;
  bool help = false;
  // Tools for level designers and bug reports.
  bool check = false;
  bool schema = false;
  // The run's input is written here as an input script (--record FILE).
  std::string recordFile;
  // A recording replayed with the command line and the save its header names (--replay FILE).
  std::string replayFile;
  // A saved data file reloads the data (--watch, window runs).
  bool watch = false;
  // --simulate: runs a level (0: no simulation), the hand (its reaction lag and timing spread
  // in seconds, the spread of a timed hold a second held, a constant error of timed touches),
  // whether to play it again at other skills, runs at once (0: one a core), and where the
  // chart goes. The defaults' sources are in docs/scene-format.md.
  long simulate = 0;
  float reaction = 0.2f;
  float spread = 0.05f;
  float weber = 0.1f;
  float bias = 0;
  bool sweep = false;
  unsigned jobs = 0;
  std::string chartFile = "simulation.svg";

  // Throws std::invalid_argument with a message for the user.
  static CommandLine Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace app
