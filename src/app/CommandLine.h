#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RuntimePlatform.h"

namespace app {

// toyfactory's command line.
struct CommandLine {
  // The longest headless frame: more would be no frame of a game, and every second of it is
  // work for the physics catch-up.
  static constexpr float kLongestDt = 10;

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
  std::string screenshotFile;
  long screenshotFrame = -1;
  bool help = false;
  // Tools for level designers and bug reports.
  bool check = false;
  bool schema = false;
  // The run's input is written here as an input script (--record FILE).
  std::string recordFile;
  // A saved data file reloads the data (--watch, window runs).
  bool watch = false;
  // --simulate: runs a level (0: no simulation), the hand's reaction delay and timing spread
  // in seconds, runs at once (0: one a core), and where the chart goes.
  long simulate = 0;
  float reaction = 0.15f;
  float spread = 0.05f;
  unsigned jobs = 0;
  std::string chartFile = "simulation.svg";

  // Throws std::invalid_argument with a message for the user.
  static CommandLine Parse(const std::vector<std::string>& args);
  static const char* Usage();
};

}  // namespace app
