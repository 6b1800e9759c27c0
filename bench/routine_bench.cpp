// What the routine step of a frame costs per waiting routine: routines resumed every frame, and
// routines whose wait is not over yet.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"
#include "platform/object/SceneObject.h"

namespace {

class RoutineOwner : public platform::Component {
 public:
  static platform::Routine EveryFrame() {
    for (;;) co_await platform::NextFrame{};
  }
  static platform::Routine Sleeping() {
    for (;;) co_await platform::WaitSeconds{1.0e9f};
  }
};

// An engine on an empty one-scene data directory, removed again when it goes.
class EmptyGame {
 public:
  EmptyGame() {
    namespace fs = std::filesystem;
    dir_ = (fs::temp_directory_path() / "tf_bench_XXXXXX").string();
    if (!::mkdtemp(dir_.data())) throw std::runtime_error("no temporary directory");
    fs::create_directories(fs::path(dir_) / "scenes");
    std::ofstream(fs::path(dir_) / "game.json") << R"({"boot": "Main"})";
    std::ofstream(fs::path(dir_) / "scenes" / "Main.json") << R"({"objects": []})";
    data_ = platform::DataCatalog::Load(dir_);
    engine_ = std::make_unique<platform::Engine>(*data_);
    engine_->Start("Main");
  }
  ~EmptyGame() {
    engine_.reset();
    data_.reset();
    std::filesystem::remove_all(dir_);
  }
  EmptyGame(const EmptyGame&) = delete;
  EmptyGame& operator=(const EmptyGame&) = delete;

  platform::Engine& Engine() { return *engine_; }

 private:
  std::string dir_;
  std::unique_ptr<platform::DataCatalog> data_;
  std::unique_ptr<platform::Engine> engine_;
};

template <class MakeRoutine>
void RunRoutines(benchmark::State& state, MakeRoutine make) {
  platform::Trace::Install(nullptr, false);
  EmptyGame game;
  platform::Engine& engine = game.Engine();
  // range(1) routines to a component; the rest of the frame's work is one owner's business.
  const auto count = static_cast<std::size_t>(state.range(0));
  const auto perOwner = static_cast<std::size_t>(state.range(1));
  RoutineOwner* owner = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (i % perOwner == 0)
      owner = &engine.CreateObject("Owner" + std::to_string(i)).AddComponent<RoutineOwner>();
    owner->StartRoutine(make());
  }
  platform::RoutineScheduler& routines = engine.Routines();
  long frame = engine.Frame();
  for (auto _ : state) routines.ResumeReady(++frame, 1.0f / 60);
  if (routines.WaitingCount() != count) state.SkipWithError("a routine stopped waiting");
  state.counters["per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each routine is resumed and waits again for the next frame.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
  RunRoutines(state, &RoutineOwner::EveryFrame);
}

// Each routine's wait is checked and found not over.
void BM_RoutineWaitSecondsPending(benchmark::State& state) {
  RunRoutines(state, &RoutineOwner::Sleeping);
}

}  // namespace

// {routines, routines per owning component}: one each, and all on one component.
BENCHMARK(BM_RoutineResumeNextFrame)
    ->ArgNames({"routines", "per_owner"})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Args({100, 100})
    ->Args({10000, 10000});
BENCHMARK(BM_RoutineWaitSecondsPending)
    ->ArgNames({"routines", "per_owner"})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Args({10000, 1});
