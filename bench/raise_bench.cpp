// What one channel raise costs: time per listener for short and long listener lists, and heap
// allocations per raise, which must stay at 0 with the trace off.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <boost/signals2/signal.hpp>

#include <sigc++/signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/IGameEventListener.h"
#include "events/IntEvent.h"
#include "events/Vector3Event.h"
#include "events/VoidEvent.h"
#include "platform/base/ProcessStats.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"

namespace {

// A listener that does the least a response could do.
template <class T>
class CountingListener : public Quorvel::Event::IGameEventListener<T> {
 public:
  void OnEventRaised(T item) override {
    benchmark::DoNotOptimize(item);
    ++calls;
  }
  long calls = 0;
};

void SetRaiseCounters(benchmark::State& state, std::size_t listenerCount, long allocated) {
  const auto raises = static_cast<double>(state.iterations());
  state.counters["per_listener"] =
      benchmark::Counter(raises * static_cast<double>(listenerCount),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_raise"] = static_cast<double>(allocated) / raises;
}

// Registers range(0) counting listeners with `connect`, then times `raise`. The channel and its
// peers all go through here, so every figure is taken the same way.
template <class Dispatcher, class T, class ConnectFn, class RaiseFn>
void RunDispatch(benchmark::State& state, ConnectFn connect, RaiseFn raise) {
  const auto listenerCount = static_cast<std::size_t>(state.range(0));
  Dispatcher dispatcher;
  std::vector<std::unique_ptr<CountingListener<T>>> listeners;
  for (std::size_t i = 0; i < listenerCount; ++i) {
    listeners.push_back(std::make_unique<CountingListener<T>>());
    connect(dispatcher, listeners.back().get());
  }

  const long before = platform::ProcessStats::Allocations();
  for (auto _ : state) raise(dispatcher);
  SetRaiseCounters(state, listenerCount, platform::ProcessStats::Allocations() - before);
  if (listeners.front()->calls != static_cast<long>(state.iterations()))
    state.SkipWithError("a listener missed a raise");
}

template <class Channel, class T, class RaiseFn>
void RunRaise(benchmark::State& state, RaiseFn raise, bool traced = false) {
  if (traced)
    platform::Trace::Install([](std::string_view, std::string_view) {}, true);
  else
    platform::Trace::Install(nullptr, false);
  RunDispatch<Channel, T>(
      state, [](Channel& channel, CountingListener<T>* l) { channel.RegisterListener(l); }, raise);
  platform::Trace::Install(nullptr, false);
}

void BM_RaiseInt(benchmark::State& state) {
  RunRaise<IntEvent, int>(state, [](IntEvent& channel) { channel.Raise(7); });
}

// With the trace on, each raise formats its line (short lines fit in the strings themselves).
void BM_RaiseIntTraced(benchmark::State& state) {
  RunRaise<IntEvent, int>(
      state, [](IntEvent& channel) { channel.Raise(7); }, true);
}

// The counter itself: one allocation per iteration must read 1.
void BM_AllocationCounterCounts(benchmark::State& state) {
  const long before = platform::ProcessStats::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(std::make_unique<int>(1));
  state.counters["allocs_per_iteration"] =
      static_cast<double>(platform::ProcessStats::Allocations() - before) /
      static_cast<double>(state.iterations());
}

void BM_RaiseVoid(benchmark::State& state) {
  RunRaise<Quorvel::Event::VoidEvent, Quorvel::Event::Void>(
      state, [](Quorvel::Event::VoidEvent& channel) { channel.Raise(); });
}

void BM_RaiseVector3(benchmark::State& state) {
  RunRaise<Vector3Event, platform::Vector3>(state, [](Vector3Event& channel) {
    channel.Raise({1, 2, 3});
  });
}

// The whole path of scene data: listener components forwarding to response lists whose call
// sets a shared variable.
void BM_RaiseThroughResponses(benchmark::State& state) {
  platform::Trace::Install(nullptr, false);
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "tf_bench_XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  fs::create_directories(fs::path(dir) / "scenes");
  fs::create_directories(fs::path(dir) / "assets");
  std::ofstream(fs::path(dir) / "game.json") << R"({"boot": "Main"})";
  std::ofstream(fs::path(dir) / "assets" / "a.json")
      << R"({"Ping": {"type": "IntEvent"}, "Seen": {"type": "FloatVariable"}})";
  std::string objects;
  for (long i = 0; i < state.range(0); ++i)
    objects += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
               R"(", "components": [{"type": "IntegerListener", "_channel": "Ping",
               "_responses": [{"asset": "Seen", "call": "SetValue", "arg": 1}]}]})";
  std::ofstream(fs::path(dir) / "scenes" / "Main.json") << R"({"objects": [)" + objects + "]}";
  {
    auto data = platform::DataCatalog::Load(dir);
    platform::Engine engine(*data);
    engine.Start("Main");
    auto* ping = dynamic_cast<IntEvent*>(data->Assets().Find("Ping"));

    const long before = platform::ProcessStats::Allocations();
    for (auto _ : state) ping->Raise(3);
    SetRaiseCounters(state, static_cast<std::size_t>(state.range(0)),
                     platform::ProcessStats::Allocations() - before);
  }
  fs::remove_all(dir);
}

// Peers: the same listeners behind other dispatchers, so each figure stands beside the channel's.
// Every slot makes the one virtual call a channel makes, so the difference is the dispatch.
// BM_RaiseInt is the channel; the plain loop over a vector of listeners is the floor. This file
// is built with -fno-devirtualize -fno-devirtualize-speculatively (bench/CMakeLists.txt), so
// every one of those calls, the floor's included, stays a call through the vtable (objdump -d
// shows `call *` in the loop) instead of a vtable compare and an inlined body. The channel's
// outermost raise inlines into the timed loop as the floor's loop does, so the two differ only
// by what the channel does around the calls.
using Listeners = std::vector<Quorvel::Event::IGameEventListener<int>*>;

void BM_PeerVirtualLoop(benchmark::State& state) {
  RunDispatch<Listeners, int>(
      state, [](Listeners& all, CountingListener<int>* l) { all.push_back(l); },
      [](Listeners& all) {
        for (auto* l : all) l->OnEventRaised(7);
      });
}

void BM_PeerBoostSignals2(benchmark::State& state) {
  using Signal = boost::signals2::signal<void(int)>;
  RunDispatch<Signal, int>(
      state,
      [](Signal& signal, CountingListener<int>* l) {
        signal.connect([l](int item) { l->OnEventRaised(item); });
      },
      [](Signal& signal) { signal(7); });
}

void BM_PeerSigc(benchmark::State& state) {
  using Signal = sigc::signal<void(int)>;
  RunDispatch<Signal, int>(
      state,
      [](Signal& signal, CountingListener<int>* l) {
        signal.connect([l](int item) { l->OnEventRaised(item); });
      },
      [](Signal& signal) { signal.emit(7); });
}

}  // namespace

BENCHMARK(BM_AllocationCounterCounts);
BENCHMARK(BM_PeerVirtualLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_PeerBoostSignals2)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_PeerSigc)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RaiseThroughResponses)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RaiseInt)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RaiseIntTraced)->Arg(8);
BENCHMARK(BM_RaiseVoid)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RaiseVector3)->Arg(1)->Arg(8)->Arg(64);
