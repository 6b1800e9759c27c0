// The press levels played headless twice with the same input and seed give the same trace, line
// for line: the ball's falls, bounces and landings come out the same every run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

std::string Play(const std::string& scene) {
  testsupport::TempDir save;
  const auto result = testsupport::RunToyfactory(
      {"--headless", "--trace", "--autoplay", "--data", std::string(TF_SOURCE_DIR) + "/data",
       "--scene", scene, "--frames", "1500", "--seed", "7", "--save-dir", save.String()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return result.out;
}

TEST(PressDeterminism, SameInputAndSeedGiveTheSameTraceRunAfterRun) {
  for (const std::string scene : {"Press1", "Press2"}) {
    const std::string first = Play(scene);
    EXPECT_NE(first.find("raise PressBallFell"), std::string::npos) << scene;
    EXPECT_NE(first.find("raise ScorePublished 2"), std::string::npos) << scene;
    EXPECT_EQ(first, Play(scene)) << scene;
  }
}

}  // namespace
