#include <benchmark/benchmark.h>

#include "app/Wiring.h"
#include "platform/base/RunContext.h"

// The benchmarks run on this thread, in one run context of the whole program.
int main(int argc, char** argv) {
  app::SetUpProcess();
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
