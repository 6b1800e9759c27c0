// How the engine's cost grows with the number of objects in a scene: the first frame (the load
// and frame 1, in which the bodies enter the physics world) of a scene of N static box
// colliders, a later frame of such a scene with nothing moving and with one box in a hundred
// moving (with the memory a box takes), and a frame of a scene of N mesh renderers and a camera
// (the engine's frame and the frame's draw list) with nothing moving, with 50 renderers moving and
// with every renderer read afresh, and two parts of that frame on their own. The README's scaling
// table is one run of this program through tools/scaling-table.sh; the ratios of 10,000 to 1,000
// objects are its figures.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;

// A data directory whose one scene holds `count` objects on a grid two units apart, each with
// the given component, after the `first` objects (JSON, each followed by a comma); removed again
// when it goes.
class GridGame {
 public:
  GridGame(long count, const std::string& component, const std::string& first = "") {
    namespace fs = std::filesystem;
    dir_ = (fs::temp_directory_path() / "tf_bench_XXXXXX").string();
    if (!::mkdtemp(dir_.data())) throw std::runtime_error("no temporary directory");
    fs::create_directories(fs::path(dir_) / "scenes");
    std::ofstream(fs::path(dir_) / "game.json") << R"({"boot": "Main"})";
    std::string objects = first;
    for (long i = 0; i < count; ++i) {
      objects += i ? "," : "";
      objects += R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(i % 100 * 2) + ", 0, " + std::to_string(i / 100 * 2) +
                 R"(], "components": [)" + component + "]}";
    }
    std::ofstream(fs::path(dir_) / "scenes" / "Main.json") << R"({"objects": [)" + objects + "]}";
    data_ = platform::DataCatalog::Load(dir_);
  }
  ~GridGame() { std::filesystem::remove_all(dir_); }
  GridGame(const GridGame&) = delete;
  GridGame& operator=(const GridGame&) = delete;

  const platform::DataCatalog& Data() const { return *data_; }

 private:
  std::string dir_;
  std::unique_ptr<platform::DataCatalog> data_;
};

void SetPerObject(benchmark::State& state) {
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// From an engine with nothing loaded to the end of frame 1; the engine's teardown is not timed.
void BM_StaticBoxesFirstFrame(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  const GridGame game(state.range(0), R"({"type": "BoxCollider"})");
  for (auto _ : state) {
    auto engine = std::make_unique<platform::Engine>(game.Data());
    const auto begin = std::chrono::steady_clock::now();
    engine->Start("Main");
    engine->RunFrame(kFrameTime);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    engine.reset();
  }
  SetPerObject(state);
}

// The heap's bytes in use, which a set-up run again reads alike (its resident memory would not:
// it reuses what the last run freed).
double HeapBytesInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}
// The process's peak resident memory, in bytes.
double PeakResidentBytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// A grid of `count` static box colliders a few frames into its run, with the heap its scene and
// bodies took (a box's share) and the process's peak resident memory: run one size to a process
// for a peak of that size alone.
class StillBoxes {
 public:
  explicit StillBoxes(benchmark::State& state)
      : before_(HeapBytesInUse()),
        game_(state.range(0), R"({"type": "BoxCollider"})"),
        engine_(std::make_unique<platform::Engine>(game_.Data())) {
    engine_->Start("Main");
    for (int i = 0; i < 3; ++i) engine_->RunFrame(kFrameTime);
    const double boxes = static_cast<double>(state.range(0));
    state.counters["bytes_per_box"] = (HeapBytesInUse() - before_) / boxes;
    state.counters["peak_rss_mb"] = PeakResidentBytes() / 1e6;
  }
  platform::Engine& GetEngine() { return *engine_; }
  platform::Transform& Box(std::size_t i) {
    return engine_->Scenes().front()->Roots()[i]->GetTransform();
  }

 private:
  double before_;
  GridGame game_;
  std::unique_ptr<platform::Engine> engine_;
};

// A frame of a world of static boxes where nothing moves: the boxes that did not move are not
// read, synced or re-bounded, so it should not grow with them.
void BM_StillBoxesFrame(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  StillBoxes world(state);
  for (auto _ : state) world.GetEngine().RunFrame(kFrameTime);
  SetPerObject(state);
}

// The same with one box in a hundred, spread over the grid, moved a little up and down by code
// each frame: it should grow with the movers, not with the boxes.
void BM_StillBoxesFrameOnePercentMove(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  StillBoxes world(state);
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  float step = 0.01f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; i += 100) {
      platform::Transform& t = world.Box(i);
      t.SetLocalPosition(t.LocalPosition() + platform::Vector3{0, step, 0});
    }
    step = -step;
    world.GetEngine().RunFrame(kFrameTime);
  }
  SetPerObject(state);
}

// A grid of `count` mesh renderers and a camera above the near edge of the grid, looking along
// it and down, a few frames into its run.
class RendererGrid {
 public:
  explicit RendererGrid(long count, platform::DrawListBuilder::Reading reading =
                                        platform::DrawListBuilder::Reading::WhatChanged)
      : game_(count, R"({"type": "MeshRenderer", "mesh": "cube"})",
              R"({"name": "Camera", "position": [99, 40, -30], "rotation": [40, 0, 0],
          "components": [{"type": "Camera", "far": 1000}]},)"),
        engine_(game_.Data()),
        builder_(nullptr, reading) {
    engine_.Start("Main");
    for (int i = 0; i < 3; ++i) Frame();
  }

  // The engine's frame and the frame's draw list.
  void Frame() {
    engine_.RunFrame(kFrameTime);
    builder_.Build(engine_, list_);
  }
  platform::Engine& GetEngine() { return engine_; }
  const platform::DrawList& List() const { return list_; }
  // The renderer objects in grid order (the camera is the first root).
  platform::SceneObject& Renderer(std::size_t i) {
    return *engine_.Scenes().front()->Roots()[i + 1];
  }

 private:
  GridGame game_;
  platform::Engine engine_;
  platform::DrawListBuilder builder_;
  platform::DrawList list_;
};

void CheckEveryRendererIsDrawn(benchmark::State& state, const RendererGrid& grid) {
  if (grid.List().meshes.size() != static_cast<std::size_t>(state.range(0)))
    state.SkipWithError("a renderer is missing from the draw list");
}

// A frame after the first ones, as a window has it: the engine's frame (renderers have no frame
// update, so it should not grow with them) and the frame's draw list. Nothing moves, so the
// list keeps its meshes and reads none again. The back end's own upload and draw calls are not
// measured; a headless frame does not draw.
void BM_MeshRenderersFrame(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  RendererGrid grid(state.range(0));
  for (auto _ : state) grid.Frame();
  CheckEveryRendererIsDrawn(state, grid);
  SetPerObject(state);
}

// The same frame with 50 renderers spread over the grid moving a little away from the camera and
// back, each frame: the list reads again those 50 and moves each to its place, so it should
// not grow with the renderers either.
void BM_MeshRenderersFrameFiftyMove(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  RendererGrid grid(state.range(0));
  const std::size_t count = static_cast<std::size_t>(state.range(0)), moving = 50;
  float step = 0.01f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < moving; ++i) {
      platform::Transform& t = grid.Renderer(i * count / moving).GetTransform();
      t.SetLocalPosition(t.LocalPosition() + platform::Vector3{0, 0, step});
    }
    step = -step;
    grid.Frame();
  }
  CheckEveryRendererIsDrawn(state, grid);
  SetPerObject(state);
}

// The frame of a draw list that reads every renderer again, as each frame does after the scenes'
// content changed (an object came, went or was switched on or off): every renderer is found,
// placed by depth and written for the back end. This one grows with the renderers.
void BM_MeshRenderersFrameReadingEverything(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  RendererGrid grid(state.range(0), platform::DrawListBuilder::Reading::Everything);
  for (auto _ : state) grid.Frame();
  CheckEveryRendererIsDrawn(state, grid);
  SetPerObject(state);
}

// Two parts of that frame on their own: the engine's frame, and the UI layout that the draw
// list asks for. The layout visits only objects that hold or lie above a UI element, and this
// scene has none, so neither part should grow with the renderers.
void BM_MeshRenderersEngineFrame(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  RendererGrid grid(state.range(0));
  for (auto _ : state) grid.GetEngine().RunFrame(kFrameTime);
  SetPerObject(state);
}

void BM_MeshRenderersUiLayout(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  RendererGrid grid(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(&grid.GetEngine().LayOutUi());
  SetPerObject(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("objects")->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000);
}

void StillSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(100000);
}

}  // namespace

BENCHMARK(BM_StaticBoxesFirstFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillBoxesFrame)->Apply(StillSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillBoxesFrameOnePercentMove)->Apply(StillSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRenderersFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRenderersFrameFiftyMove)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRenderersFrameReadingEverything)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRenderersEngineFrame)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeshRenderersUiLayout)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
