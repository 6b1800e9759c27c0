// Input scripts with their recordings: any text that reads as an input script is played headless
// on the shipped game with --record, and the recording is replayed with --replay, from the
// command line and the save its header gives. The replay must give the recorded run's trace,
// byte for byte: a recording that replays to anything else would mislead whoever reads a bug
// report by it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FreshLaunch.h"
#include "TempDirectory.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "app/Wiring.h"

namespace fs = std::filesystem;

namespace {

struct Work {
  TempDirectory root{"tf_fuzz_recording_"};
  fs::path script = root.Path() / "script.txt";
  fs::path recording = root.Path() / "recording.txt";
  fs::path saves = root.Path() / "saves";
};

const Work& Dirs() {
  static const Work work;
  return work;
}

}  // namespace

// The process's set-up, as the game's main does it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  try {
    app::InputScript::Parse(text, "fuzz.txt");
  } catch (const std::invalid_argument&) {
    return -1;  // the input script target covers the refusals
  }
  const Work& work = Dirs();
  std::ofstream(work.script, std::ios::binary | std::ios::trunc) << text;
  static const app::Wiring wiring = app::GameWiring();
  const std::string data = (fs::path(TF_SOURCE_DIR) / "data").string();

  ForgetTheLastLaunch(work.saves);
  std::ostringstream played, playedErr;
  const int code = app::Run(
      {"--headless", "--trace", "--frames", "240", "--data", data, "--save-dir",
       work.saves.string(), "--input", work.script.string(), "--record", work.recording.string()},
      wiring, played, playedErr);
  if (code != 0) std::abort();

  ForgetTheLastLaunch(work.saves);
  std::ostringstream replayed, replayedErr;
  if (app::Run({"--replay", work.recording.string()}, wiring, replayed, replayedErr) != 0)
    std::abort();
  if (replayed.str() != played.str()) std::abort();
  return 0;
}
