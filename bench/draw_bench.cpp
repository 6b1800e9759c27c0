// What building a frame's draw list costs: the shipped game is played through once by the
// autoplayer, headless, and after each frame its draw list is built as the window loop builds
// it (glyphs laid out in the stand-in box font). Reports the median and 99th percentile of a
// build and the heap allocations of the builds of steady frames (after the first second since a
// scene load), which reuse the list's room and make none but one the first time each image
// file is named (its path is kept for the back end's texture cache).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/Wiring.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/ProcessStats.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Startup.h"
#include "platform/data/DataCatalog.h"
#include "platform/render/BoxFont.h"
#include "platform/render/DrawListBuilder.h"

namespace {

constexpr long kFrameLimit = 200000;
constexpr float kFrameTime = 1.0f / 60;

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

void BM_DrawListOfEachFrame(benchmark::State& state) {
  namespace fs = std::filesystem;
  std::string saveDir = (fs::temp_directory_path() / "tf_bench_save_XXXXXX").string();
  if (!::mkdtemp(saveDir.data())) throw std::runtime_error("no temporary directory");
  platform::Trace::Install(nullptr, false);
  platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
  platform::Files::SetPersistentDataPath(saveDir);

  std::vector<double> micros;
  micros.reserve(1 << 16);
  long steadyBuilds = 0, steadyAllocations = 0, mostInOneBuild = 0;
  std::size_t mostItems = 0;
  for (auto _ : state) {
    auto data = platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data");
    platform::Resources::Install(&data->Assets());
    platform::Engine engine(*data);
    const app::Wiring wiring = app::GameWiring();
    platform::RunStartupHooks(engine, wiring.startupHooks);
    engine.Start(data->Game().boot);
    auto autoplayer = app::MakeAutoplayer(engine, wiring.players);
    const platform::Font font = platform::BoxFont();
    platform::DrawListBuilder builder(&font);
    platform::DrawList list;
    double total = 0;
    for (long frame = 1; frame <= kFrameLimit && !autoplayer->IsDone(); ++frame) {
      autoplayer->BeforeFrame(engine, frame);
      engine.RunFrame(kFrameTime);
      const long allocationsBefore = platform::ProcessStats::Allocations();
      const auto begin = std::chrono::steady_clock::now();
      builder.Build(engine, list);
      const auto end = std::chrono::steady_clock::now();
      const long allocated = platform::ProcessStats::Allocations() - allocationsBefore;
      const double us = std::chrono::duration<double, std::micro>(end - begin).count();
      micros.push_back(us);
      total += us;
      mostItems = std::max(mostItems, list.meshes.size() + list.particles.size() + list.ui.size());
      if (static_cast<float>(frame - engine.LastSceneLoadFrame()) * kFrameTime > 1.0f) {
        ++steadyBuilds;
        steadyAllocations += allocated;
        mostInOneBuild = std::max(mostInOneBuild, allocated);
      }
    }
    state.SetIterationTime(total / 1e6);
  }
  platform::Log::SetSink(nullptr);
  fs::remove_all(saveDir);

  state.counters["builds"] = static_cast<double>(micros.size());
  state.counters["median_us"] = Percentile(micros, 0.5);
  state.counters["p99_us"] = Percentile(micros, 0.99);
  state.counters["most_items"] = static_cast<double>(mostItems);
  if (platform::ProcessStats::CountsAllocations() && steadyBuilds > 0) {
    state.counters["steady_allocs_per_build"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(steadyBuilds);
    state.counters["steady_allocs_most"] = static_cast<double>(mostInOneBuild);
  }
}
// One play-through: the game's progress is class-level state.
BENCHMARK(BM_DrawListOfEachFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
