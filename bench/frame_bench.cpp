// What a headless frame of each shipped level costs with the autoplayer playing it: the game is
// played once from its boot scene through every level, each frame timed and counted against the
// level loaded at the time; each level then reports the median, 99th percentile and mean of the
// whole frame, the median of the engine's own frame and of the autoplayer's share before it,
// and the heap allocations of its steady frames (after the first second since a scene load).
// The game's progress is class-level state, so one play-through per process keeps it honest.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplayer.h"
#include "app/Wiring.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessStats.h"
#include "platform/base/RunContext.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"

namespace {

// Enough for every level with room to spare; a run that reaches it did not finish the game.
constexpr long kFrameLimit = 200000;
constexpr float kFrameTime = 1.0f / 60;

struct LevelFrames {
  std::vector<double> micros;        // the whole frame
  std::vector<double> engineMicros;  // Engine::RunFrame alone
  std::vector<double> playerMicros;  // the autoplayer's look before it
  long steadyFrames = 0;
  long steadyAllocations = 0;
  long mostInOneFrame = 0;
};

struct PlayThrough {
  std::vector<std::string> levels;  // in the order the game lists them
  std::map<std::string, LevelFrames, std::less<>> frames;
  long totalFrames = 0;
  long errorLines = 0;
  bool finished = false;
};

// The level list the scene data hands its level manager ("_levels").
void CollectLevels(const nlohmann::json& node, std::vector<std::string>& levels) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "_levels" && value.is_array()) {
        for (const auto& name : value)
          if (name.is_string()) levels.push_back(name.get<std::string>());
      } else {
        CollectLevels(value, levels);
      }
    }
  } else if (node.is_array()) {
    for (const auto& item : node) CollectLevels(item, levels);
  }
}

const platform::Scene* LoadedLevel(const platform::Engine& engine,
                                   const std::set<std::string, std::less<>>& levels) {
  for (const auto& scene : engine.Scenes())
    if (levels.count(scene->Name())) return scene.get();
  return nullptr;
}

PlayThrough Play(const std::string& dataDir) {
  namespace fs = std::filesystem;
  PlayThrough result;
  std::string saveDir = (fs::temp_directory_path() / "tf_bench_save_XXXXXX").string();
  if (!::mkdtemp(saveDir.data())) throw std::runtime_error("no temporary directory");

  platform::Trace::Install(nullptr, false);
  platform::Log::SetSink([&result](platform::Log::Level level, std::string_view) {
    if (level == platform::Log::Level::Error) ++result.errorLines;
  });
  platform::Files::SetPersistentDataPath(saveDir);
  {
    auto data = platform::DataCatalog::Load(dataDir);
    for (const auto& [name, scene] : data->SceneDefs()) CollectLevels(scene.data, result.levels);
    const std::set<std::string, std::less<>> levels(result.levels.begin(), result.levels.end());
    for (const auto& level : result.levels) {
      LevelFrames& frames = result.frames[level];
      frames.micros.reserve(8192);
      frames.engineMicros.reserve(8192);
      frames.playerMicros.reserve(8192);
    }

    platform::Resources::Install(&data->Assets());
    platform::Engine engine(*data);
    engine.CheckData();
    const app::Wiring wiring = app::GameWiring();
    platform::RunStartupHooks(engine, wiring.startupHooks);
    engine.Start(data->Game().boot);
    auto autoplayer = app::MakeAutoplayer(engine, wiring.players);
    using Micros = std::chrono::duration<double, std::micro>;
    for (long frame = 1; frame <= kFrameLimit; ++frame) {
      const long allocationsBefore = platform::ProcessStats::Allocations();
      const auto begin = std::chrono::steady_clock::now();
      autoplayer->BeforeFrame(engine, frame);
      const auto played = std::chrono::steady_clock::now();
      engine.RunFrame(kFrameTime);
      const auto end = std::chrono::steady_clock::now();
      const long allocated = platform::ProcessStats::Allocations() - allocationsBefore;
      result.totalFrames = frame;
      if (const platform::Scene* level = LoadedLevel(engine, levels)) {
        LevelFrames& frames = result.frames.find(level->Name())->second;
        frames.micros.push_back(Micros(end - begin).count());
        frames.engineMicros.push_back(Micros(end - played).count());
        frames.playerMicros.push_back(Micros(played - begin).count());
        if (static_cast<float>(frame - engine.LastSceneLoadFrame()) * kFrameTime > 1.0f) {
          ++frames.steadyFrames;
          frames.steadyAllocations += allocated;
          frames.mostInOneFrame = std::max(frames.mostInOneFrame, allocated);
        }
      }
      if (autoplayer->IsDone()) {
        result.finished = true;
        break;
      }
    }
  }
  platform::Log::SetSink(nullptr);
  fs::remove_all(saveDir);
  return result;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void ReportLevel(benchmark::State& state, const PlayThrough& run, const std::string& level) {
  const LevelFrames& frames = run.frames.at(level);
  const std::vector<double>& micros = frames.micros;
  double total = 0;
  for (double m : micros) total += m;
  for (auto _ : state) state.SetIterationTime(total / 1e6);
  if (micros.empty()) {
    state.SkipWithError("the autoplayer never reached this level");
    return;
  }
  if (run.errorLines > 0) state.SkipWithError("the play-through wrote error lines");
  state.counters["frames"] = static_cast<double>(micros.size());
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["mean_us"] = total / static_cast<double>(micros.size());
  state.counters["engine_median_us"] = Percentile(frames.engineMicros, 0.5);
  state.counters["autoplayer_median_us"] = Percentile(frames.playerMicros, 0.5);
  if (platform::ProcessStats::CountsAllocations() && frames.steadyFrames > 0) {
    state.counters["steady_allocs_per_frame"] =
        static_cast<double>(frames.steadyAllocations) / static_cast<double>(frames.steadyFrames);
    state.counters["steady_allocs_most"] = static_cast<double>(frames.mostInOneFrame);
  }
}

}  // namespace

int main(int argc, char** argv) {
  app::SetUpProcess();
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const PlayThrough run = Play(std::string(TF_SOURCE_DIR) + "/data");
  for (const std::string& level : run.levels)
    benchmark::RegisterBenchmark(
        ("BM_HeadlessFrame/" + level).c_str(),
        [&run, level](benchmark::State& state) { ReportLevel(state, run, level); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::AddCustomContext("play-through", run.finished ? "finished" : "frame limit reached");
  benchmark::AddCustomContext("frames", std::to_string(run.totalFrames));
  benchmark::AddCustomContext("error lines", std::to_string(run.errorLines));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return run.finished && run.errorLines == 0 ? 0 : 1;
}
