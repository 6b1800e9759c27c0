#include "app/Simulation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Wiring.h"
#include "support/TestSupport.h"

using app::SimulationReport;
using app::SimulationSettings;

namespace {

std::string ShippedData() {
  return std::string(TF_SOURCE_DIR) + "/data";
}

SimulationSettings Settings(const std::string& level, long runs, std::uint64_t seed,
                            unsigned jobs) {
  SimulationSettings s;
  s.dataDir = ShippedData();
  s.level = level;
  s.runs = runs;
  s.reaction = 0.15f;
  s.spread = 0.08f;
  s.seed = seed;
  s.jobs = jobs;
  return s;
}

SimulationReport Simulate(const SimulationSettings& settings) {
  const app::Wiring wiring = app::GameWiring();
  return app::Simulate(settings, wiring.players);
}

long Graded(const app::LevelOutcomes& l) {
  return l.grades[0] + l.grades[1] + l.grades[2];
}

TEST(SimulationLevels, TheShippedLevelListInItsOrderOrTheOneLevelNamed) {
  EXPECT_EQ(app::LevelsToSimulate(ShippedData(), ""),
            (std::vector<std::string>{"Drill1", "Drill2", "Phone1", "Phone2", "Cylinder1",
                                      "Cylinder2", "Press1", "Press2"}));
  EXPECT_EQ(app::LevelsToSimulate(ShippedData(), "Sandbox1"),
            (std::vector<std::string>{"Sandbox1"}));
  try {
    app::LevelsToSimulate(ShippedData(), "Drill9");
    ADD_FAILURE() << "a level that is not there was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "no scene named \"Drill9\" in " + ShippedData() + "/scenes");
  }
  testsupport::DataDir bare;
  bare.Game(R"({"boot": "Boot"})").Scene("Boot", "[]");
  try {
    app::LevelsToSimulate(bare.Path(), "");
    ADD_FAILURE() << "data without a level list was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("has a LevelManager with a level list"), std::string::npos)
        << e.what();
  }
}

TEST(Simulation, TheSameSeedGivesTheSameReportAndAnotherSeedAnother) {
  const SimulationReport first = Simulate(Settings("Drill1", 6, 11, 3));
  ASSERT_EQ(first.levels.size(), 1u);
  EXPECT_EQ(first.levels[0].runs, 6);
  EXPECT_EQ(Graded(first.levels[0]) + first.levels[0].unfinished, 6);
  EXPECT_EQ(first.levels[0].runsWithErrors, 0) << first.levels[0].firstError;
  EXPECT_EQ(Simulate(Settings("Drill1", 6, 11, 3)), first);
  EXPECT_NE(Simulate(Settings("Drill1", 6, 12, 3)), first);
}

TEST(Simulation, RunsInParallelGiveTheReportOfRunsOneAfterAnother) {
  const SimulationSettings a = Settings("Drill1", 4, 5, 2);
  const SimulationSettings b = Settings("Phone1", 4, 9, 2);
  const SimulationReport aAlone = Simulate(a);
  const SimulationReport bAlone = Simulate(b);

  // Two simulations at once, each with runs at once.
  SimulationReport aBeside, bBeside;
  std::thread ta([&] { aBeside = Simulate(a); });
  std::thread tb([&] { bBeside = Simulate(b); });
  ta.join();
  tb.join();
  EXPECT_EQ(aBeside, aAlone);
  EXPECT_EQ(bBeside, bAlone);

  // One run at a time.
  SimulationSettings aOneByOne = a;
  aOneByOne.jobs = 1;
  EXPECT_EQ(Simulate(aOneByOne), aAlone);
}

// The runs are counted a batch at a time, whatever their number: a count past one batch gives
// the report of one that plays them all in one batch, every run counted once.
TEST(Simulation, RunsPastOneBatchAreEachCountedOnceAsInOneBatch) {
  testsupport::DataDir data;
  data.Assets("events", R"({"ScorePublished": {"type": "IntEvent"}})");
  data.Scene("Boot", "[]");
  SimulationSettings settings;
  settings.dataDir = data.Path();
  settings.level = "Boot";
  // A level that never publishes a grade, in few long frames: each run is given up at once.
  settings.dt = 10;
  settings.runs = 150;
  settings.jobs = 1;
  const SimulationReport batched = Simulate(settings);
  settings.jobs = 4;
  EXPECT_EQ(Simulate(settings), batched);
  ASSERT_EQ(batched.levels.size(), 1u);
  EXPECT_EQ(batched.levels[0].runs, 150);
  EXPECT_EQ(batched.levels[0].unfinished, 150);
}

TEST(Simulation, AHandTooLateForTheGoldMarkLosesStarsThatAQuickOneWins) {
  SimulationSettings quick = Settings("Drill1", 3, 1, 3);
  quick.reaction = 0;
  quick.spread = 0;
  const SimulationReport won = Simulate(quick);
  EXPECT_EQ(won.levels.at(0).grades[2], 3);

  SimulationSettings slow = quick;
  slow.reaction = 0.5f;
  const SimulationReport lost = Simulate(slow);
  EXPECT_EQ(lost.levels.at(0).grades[2], 0);
  EXPECT_EQ(Graded(lost.levels.at(0)), 3);
}

TEST(SimulationTable, OneLineALevelWithTheSharesOfItsRuns) {
  SimulationReport report;
  app::LevelOutcomes easy;
  easy.level = "Drill1";
  easy.runs = 8;
  easy.grades = {1, 2, 5};
  easy.gradedSeconds = 8 * 7.25;
  app::LevelOutcomes hard;
  hard.level = "Cylinder2";
  hard.runs = 8;
  hard.grades = {6, 0, 0};
  hard.unfinished = 2;
  hard.gradedSeconds = 6 * 30;
  hard.runsWithErrors = 1;
  hard.firstError = "Drill: no ring";
  report.levels = {easy, hard};
  SimulationSettings settings = Settings("", 8, 3, 0);
  settings.reaction = 0.2f;
  settings.spread = 0.05f;

  std::ostringstream out;
  app::WriteTable(report, settings, out);
  EXPECT_EQ(out.str(),
            "simulate: 8 runs a level, reaction 0.2 s, spread 0.05 s, seed 3\n"
            "level       runs  3 stars  2 stars   failed  no grade    length\n"
            "Drill1         8    62.5%    25.0%    12.5%      0.0%     7.2 s\n"
            "Cylinder2      8     0.0%     0.0%    75.0%     25.0%    30.0 s\n"
            "Cylinder2: 1 of 8 runs wrote errors; the first: Drill: no ring\n");

  const std::string svg = app::ChartSvg(report, settings);
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find(">Drill1</text>"), std::string::npos);
  EXPECT_NE(svg.find("Cylinder2: no grade 25.0%"), std::string::npos);
  EXPECT_EQ(svg.find("Cylinder2: 3 stars"), std::string::npos) << "an empty share has no bar";
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(SimulationCommand, PrintsTheTableAndWritesTheChartOrSaysWhyNot) {
  testsupport::TempDir dir;
  const std::string chart = (dir.Path() / "chart.svg").string();
  const testsupport::ProcessResult ok =
      testsupport::RunToyfactory({"--data", ShippedData(), "--simulate", "2", "--scene", "Drill1",
                                  "--chart", chart, "--jobs", "2"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_EQ(ok.out.rfind("simulate: 2 runs a level, reaction 0.15 s, spread 0.05 s, seed 1\n", 0),
            0u)
      << ok.out;
  EXPECT_NE(ok.out.find("\nDrill1 "), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("chart: " + chart + "\n"), std::string::npos) << ok.out;
  std::ifstream written(chart);
  std::stringstream svg;
  svg << written.rdbuf();
  EXPECT_NE(svg.str().find(">Drill1</text>"), std::string::npos);

  const testsupport::ProcessResult missing = testsupport::RunToyfactory(
      {"--data", ShippedData(), "--simulate", "2", "--scene", "Drill9", "--chart", chart});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("no scene named \"Drill9\""), std::string::npos) << missing.err;

  testsupport::DataDir broken;
  broken.Game(R"({"boot": "Boot"})")
      .Scene("Boot", R"([{"name": "A", "components": [{"type": "Nope"}]}])");
  const testsupport::ProcessResult bad =
      testsupport::RunToyfactory({"--data", broken.Path(), "--simulate", "2", "--chart", chart});
  EXPECT_EQ(bad.exitCode, 3);
  EXPECT_NE(bad.err.find("\"Nope\""), std::string::npos) << bad.err;
}

}  // namespace
