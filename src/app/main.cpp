/*
 * Runs the command-line arguments against the game's wiring and returns the outcome as the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/CheckCache.h"
#include "app/Runner.h"
#include "app/Wiring.h"
#include "platform/base/Files.h"

int main(int argc, char** argv) {
  app::SetUpProcess();
  platform::Files::FailWritesPastSizeLimit();
  // Call before any stream I/O; afterwards stdio and iostream output may interleave out of order.
  std::ios::sync_with_stdio(false);
  app::Wiring wiring = app::GameWiring();
  wiring.checkCacheDir = app::CheckCacheDir();
  wiring.processEndsWithRun = true;
  return app::Run(std::vector<std::string>(argv + 1, argv + argc), wiring, std::cout, std::cerr);
}
