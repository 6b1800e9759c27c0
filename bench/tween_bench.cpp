// What the tween step of a frame costs per live tween, for a few and for many at once.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/time/Easing.h"
#include "platform/time/Tween.h"

namespace {

// Live tweens that never finish within the run, each writing its value to its own float.
void BM_TweenUpdate(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  platform::TweenManager tweens;
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    tweens.Value(0, 1, 1.0e9f, [value](float v) { *value = v; }).SetEase(platform::Ease::InOutSine);
  }
  long frame = 1;
  for (auto _ : state) {
    tweens.Update(++frame, 1.0f / 60);
    benchmark::DoNotOptimize(values.data());
  }
  if (tweens.Count() != count) state.SkipWithError("a tween ended early");
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_TweenUpdate)->Arg(1)->Arg(100)->Arg(10000);
