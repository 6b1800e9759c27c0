#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Wiring.h"
#include "platform/base/Files.h"

int main(int argc, char** argv) {
  app::SetUpProcess();
  platform::Files::FailWritesPastSizeLimit();
  std::ios::sync_with_stdio(false);
  return app::Run(std::vector<std::string>(argv + 1, argv + argc), app::GameWiring(), std::cout,
                  std::cerr);
}
