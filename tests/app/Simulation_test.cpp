/*
 * Runs the simulator over the game's data and checks its report from several sides: that it
 * depends on the seed and the hand but not on the number of jobs, how edited data moves the
 * verdicts, and how it is printed. Most tests build settings with one helper, pass them to a
 * second that supplies the game's players, and compare whole reports with ==, so a difference in a
 * summed length or a band fails them as well as one in a grade. The later tests check the interval
 * arithmetic and the table on values made by hand, then the command as a separate process with its
 * exit codes.
 */
#include "app/Simulation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Wiring.h"
#include "platform/data/DataCatalog.h"
#include "support/TestSupport.h"

using app::SimulationReport;
using app::SimulationSettings;

namespace {

std::string ShippedData() {
  return std::string(TF_SOURCE_DIR) + "/data";
}

// The four numbers of the hand are reaction, spread, weber and bias, in that order. An empty level
// stands for the whole shipped list. The hand here is not the command line's default one, which
// reacts in 0.2 s with a spread of 0.05 s.
SimulationSettings Settings(const std::string& level, long runs, std::uint64_t seed,
                            unsigned jobs) {
  SimulationSettings s;
  s.dataDir = ShippedData();
  s.level = level;
  s.runs = runs;
  s.hand = {0.15f, 0.08f, 0.1f, 0};
  s.seed = seed;
  s.jobs = jobs;
  return s;
}

// Builds a wiring for each call, so two threads may call this at once without passing a wiring
// between them.
SimulationReport Simulate(const SimulationSettings& settings) {
  const app::Wiring wiring = app::GameWiring();
  return app::Simulate(settings, wiring.players);
}

// Counts the runs that ended with a grade: index 0 is failed, 1 is two stars, 2 is three stars.
// Runs without a grade are in unfinished, so this sum plus unfinished must equal runs.
long Graded(const app::LevelOutcomes& l) {
  return l.grades[0] + l.grades[1] + l.grades[2];
}

// A named level need not be in the list: Sandbox1 is accepted because its scene exists, though it
// is not one of the eight. The failures are caught by hand rather than with EXPECT_THROW so that
// their messages can be compared too.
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
  // The scene exists but has no objects, so there is no level list to read. That matters because
  // the level passed is empty; a named one would not need the list.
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
  // Stops the test here if the count is wrong, since the lines below index the first level.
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
  // Each thread writes a report of its own, and both are joined before either is read, so the
  // comparisons need no lock.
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

// Every shipped level in one simulation: the workers finish runs out of order and across
// levels, and the report (grades, summed lengths, verdicts, judged timings) is the one a single
// job playing them in order gives.
TEST(Simulation, EveryLevelGivesTheReportOfOneJobAtAnyNumberOfJobs) {
  // Nine runs of eight levels make 72 runs, which 16 jobs cannot share out evenly, so some workers
  // have a run left to play when others are done.
  SimulationSettings settings = Settings("", 9, 3, 1);
  const SimulationReport one = Simulate(settings);
  ASSERT_EQ(one.levels.size(), 8u);
  for (const auto& l : one.levels) {
    EXPECT_EQ(Graded(l) + l.unfinished, 9) << l.level;
    EXPECT_EQ(l.runsWithErrors, 0) << l.level << ": " << l.firstError;
  }
  for (unsigned jobs : {3u, 16u}) {
    settings.jobs = jobs;
    EXPECT_EQ(Simulate(settings), one) << jobs << " jobs";
  }
}

// Timing the runs changes nothing they count; what each run's thread spent is told apart from
// what its frames and players spent.
TEST(Simulation, TimedRunsGiveTheSameReportAndTheirFramesShareOfTheirCost) {
  const SimulationSettings settings = Settings("Drill1", 4, 7, 2);
  const app::Wiring wiring = app::GameWiring();
  // Loads the data here and hands it to the overload that takes a catalog and a cost. The report
  // it is compared with comes from the helper, which passes the directory and asks for no cost.
  const auto data = platform::DataCatalog::Load(settings.dataDir);
  app::SimulationCost cost;
  EXPECT_EQ(app::Simulate(settings, wiring.players, *data, &cost), Simulate(settings));
  EXPECT_GT(cost.frameCpuSeconds, 0);
  EXPECT_GT(cost.runCpuSeconds, cost.frameCpuSeconds);
}

// The outcomes wait in a window of slots (64 a job) to be counted in order, whatever the number
// of runs: runs past the window at 2 jobs give the report of one job and of runs within the
// window at 4, every run counted once.
TEST(Simulation, RunsPastTheWindowAreEachCountedOnceAsWithinIt) {
  testsupport::DataDir data;
  // The event is declared, but the scene holds no object that could raise it, so the runs end
  // without a grade and count as unfinished.
  data.Assets("events", R"({"ScorePublished": {"type": "IntEvent"}})");
  data.Scene("Boot", "[]");
  SimulationSettings settings;
  settings.dataDir = data.Path();
  settings.level = "Boot";
  // A level that never publishes a grade, in few long frames: each run is given up at once.
  settings.dt = 10;
  // Must stay between the two windows: 2 jobs have 2 x 64 = 128 slots, fewer than 150, and 4 jobs
  // have 4 x 64 = 256, more than 150. With 120 runs, for example, the 2-job case would no longer
  // go past its window.
  settings.runs = 150;
  settings.jobs = 1;
  const SimulationReport oneJob = Simulate(settings);
  for (unsigned jobs : {2u, 4u}) {
    settings.jobs = jobs;
    EXPECT_EQ(Simulate(settings), oneJob) << jobs << " jobs";
  }
  ASSERT_EQ(oneJob.levels.size(), 1u);
  EXPECT_EQ(oneJob.levels[0].runs, 150);
  EXPECT_EQ(oneJob.levels[0].unfinished, 150);
}

TEST(Simulation, AHandTooLateForTheGoldMarkLosesStarsThatAQuickOneWins) {
  SimulationSettings quick = Settings("Drill1", 3, 1, 3);
  quick.hand = {};
  const SimulationReport won = Simulate(quick);
  EXPECT_EQ(won.levels.at(0).grades[2], 3);

  // Differs from the quick hand in bias alone, so the lost stars come from the 0.3 s. That the
  // three runs are still graded shows they lost stars rather than being given up.
  SimulationSettings slow = quick;
  slow.hand.bias = 0.3f;
  const SimulationReport lost = Simulate(slow);
  EXPECT_EQ(lost.levels.at(0).grades[2], 0);
  EXPECT_EQ(Graded(lost.levels.at(0)), 3);
}

// A copy of the shipped data with one setting of the first judge of a level changed.
testsupport::TempDir DataWithJudgeSetting(const std::string& level, const std::string& setting,
                                          float value) {
  testsupport::TempDir dir;
  std::filesystem::copy(ShippedData(), dir.Path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path file = dir.Path() / "scenes" / (level + ".json");
  // Parsing throws when the file is missing or empty, so a misspelt level ends the test here
  // instead of producing an edited copy that changes nothing.
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
  // True once it has set the setting.
  auto visit = [&](auto&& self, nlohmann::json& object) -> bool {
    // Looks at an object's own components before its children, depth first, and stops at the first
    // match, so a second judge further down keeps its setting. The lambda receives itself as self
    // because it cannot name itself. A component without a type reads as an empty string and is
    // passed over; a setting the judge did not have is added.
    if (auto found = object.find("components"); found != object.end())
      for (auto& c : *found)
        if (c.value("type", "") == "ScoreCalculator") {
          c[setting] = value;
          return true;
        }
    if (auto children = object.find("children"); children != object.end())
      for (auto& child : *children)
        if (self(self, child)) return true;
    return false;
  };
  bool changed = false;
  // The assignment inside the condition is meant: it keeps the result for the check below and
  // leaves the loop at the first object that held a judge.
  for (auto& object : scene["objects"])
    if ((changed = visit(visit, object))) break;
  EXPECT_TRUE(changed) << level << " has no judge";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the directory is handed back.
  std::ofstream(file, std::ios::trunc) << scene.dump(1);
  return dir;
}

TEST(Simulation, AHandEarlyByAKnownAmountIsJudgedByTheEarlyBand) {
  // Lets go 0.3 s before the gold mark, every time.
  SimulationSettings early = Settings("Drill1", 2, 4, 2);
  early.hand = {0, 0, 0, -0.3f};
  const SimulationReport shipped = Simulate(early);
  ASSERT_EQ(shipped.levels.size(), 1u);
  const app::LevelOutcomes& before = shipped.levels[0];
  ASSERT_TRUE(before.judged);
  // Where the touches should land: the middle of the ideal band, less the 0.3 s. With an ideal
  // band from 2.0 to 2.2, the middle is 2.1 and the touches land at 1.8.
  const float aimed = (before.bands[1] + before.bands[2]) / 2 - 0.3f;
  ASSERT_GT(aimed, before.bands[0]) << "the early touches must land in the good band to begin with";

  // The early bad band moved past where those touches land.
  const testsupport::TempDir moved = DataWithJudgeSetting("Drill1", "_badTime", aimed + 0.05f);
  early.dataDir = moved.String();
  const SimulationReport later = Simulate(early);
  EXPECT_NE(later, shipped);
  EXPECT_EQ(before.verdicts[0], 0) << "nothing was bad before the band moved";
  EXPECT_GT(later.levels.at(0).verdicts[0], 0);
  // Exact equality holds because JSON numbers are kept as doubles and written with enough digits
  // to read back the same, so the float survives the trip through the file.
  EXPECT_EQ(later.levels.at(0).bands[0], aimed + 0.05f);

  // A hand as late as that one is early is not told apart by the early band.
  SimulationSettings late = early;
  late.hand.bias = 0.3f;
  late.dataDir = ShippedData();
  const SimulationReport lateShipped = Simulate(late);
  late.dataDir = moved.String();
  // Compares the grades and not the whole reports, which differ in any case because they carry the
  // moved band.
  EXPECT_EQ(Simulate(late).levels.at(0).grades, lateShipped.levels.at(0).grades);
}

// Drill2 is second in the list and Cylinder1 fifth. If a run's random draws depended on its place
// among all the runs, these levels would play differently alone.
TEST(Simulation, ALevelDrawsTheSameRunsAloneAndInTheList) {
  const SimulationReport list = Simulate(Settings("", 2, 8, 3));
  ASSERT_EQ(list.levels.size(), 8u);
  for (const std::string level : {"Drill2", "Cylinder1"}) {
    const SimulationReport alone = Simulate(Settings(level, 2, 8, 3));
    ASSERT_EQ(alone.levels.size(), 1u);
    // Without this flag, a level absent from the list would pass with nothing compared.
    bool found = false;
    for (const auto& l : list.levels)
      if (l.level == level) {
        found = true;
        EXPECT_EQ(l, alone.levels[0]) << level;
      }
    EXPECT_TRUE(found) << level;
  }
}

TEST(Simulation, ASweepPlaysEveryLevelAtEachSkillTheDefaultOneAsThePlainRuns) {
  SimulationSettings settings = Settings("Drill2", 3, 2, 3);
  settings.sweep = true;
  const SimulationReport swept = Simulate(settings);
  const app::LevelOutcomes& l = swept.levels.at(0);
  ASSERT_EQ(l.sweepThreeStars.size(), app::kSweepSkills.size());
  // The shares by skill share their index with kSweepSkills. At skill 1 the hand's errors are
  // divided by 1, so the count must be that of the plain runs.
  for (std::size_t k = 0; k < app::kSweepSkills.size(); ++k)
    if (app::kSweepSkills[k] == 1) {
      EXPECT_EQ(l.sweepThreeStars[k], l.grades[2]);
    }
  settings.sweep = false;
  SimulationReport plain = Simulate(settings);
  // A plain run has no sweep results, so they are copied over first; what is then compared is the
  // rest of the report, which sweeping must leave alone.
  plain.levels.at(0).sweepThreeStars = l.sweepThreeStars;
  EXPECT_EQ(plain, swept);
}

TEST(SimulationOfTheShippedLevels, DifficultyRisesGentlyForTheDefaultHand) {
  const app::CommandLine defaults = app::CommandLine::Parse({});
  SimulationSettings settings = Settings("", 30, 1, 4);
  // Takes the hand from an empty command line, so changing a default there changes what this test
  // measures.
  settings.hand = {defaults.reaction, defaults.spread, defaults.weber, defaults.bias};
  const SimulationReport report = Simulate(settings);
  ASSERT_FALSE(report.levels.empty());
  auto share = [](const app::LevelOutcomes& l, long count) { return 100.0 * count / l.runs; };
  // With 30 runs a level, 90 percent is 27 runs.
  EXPECT_GE(share(report.levels[0], report.levels[0].grades[2]), 90)
      << "the first level earns three stars almost always";
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const app::LevelOutcomes& l = report.levels[i];
    EXPECT_EQ(l.runsWithErrors, 0) << l.level << ": " << l.firstError;
    EXPECT_EQ(l.unfinished, 0) << l.level;
    // A quarter of 30 runs is 7.5, so 7 failures pass and 8 do not.
    EXPECT_LE(share(l, l.grades[0]), 25) << l.level << " fails more than a quarter";
    if (i > 0) {
      const app::LevelOutcomes& before = report.levels[i - 1];
      // The allowance is in percentage points: 4 three-star runs fewer than the level before is a
      // drop of 13.3 and passes, 5 fewer is 16.7 and fails. Only neighbours are compared, so small
      // drops may add up over the list.
      EXPECT_GE(share(l, l.grades[2]), share(before, before.grades[2]) - 15)
          << l.level << " is a step harder than " << before.level;
    }
  }
}

TEST(SimulationInterval, AWilsonIntervalAboutEachShare) {
  struct Case {
    long count, of;
    double low, high;
  };
  // With no successes the upper end is z²/(n + z²), here 3.84/13.84 = 0.2775, and 10 of 10 mirrors
  // it. Nothing out of nothing gives the whole range from 0 to 1 instead of a division by zero.
  // The values are rounded to four places, hence the tolerance.
  const Case cases[] = {{0, 10, 0, 0.2775},
                        {5, 10, 0.2366, 0.7634},
                        {10, 10, 0.7225, 1},
                        {950, 1000, 0.9347, 0.9619},
                        {0, 0, 0, 1}};
  for (const Case& c : cases) {
    const app::Interval i = app::WilsonInterval(c.count, c.of);
    EXPECT_NEAR(i.low, c.low, 5e-4) << c.count << " of " << c.of;
    EXPECT_NEAR(i.high, c.high, 5e-4) << c.count << " of " << c.of;
  }
}

TEST(SimulationTable, OneLineALevelWithTheSharesOfItsRuns) {
  SimulationReport report;
  app::LevelOutcomes easy;
  easy.level = "Drill1";
  easy.runs = 8;
  easy.grades = {1, 2, 5};
  // The mean of 7.25 is exact in binary, a tie that rounds to the even digit and is printed as
  // 7.2.
  easy.gradedSeconds = 8 * 7.25;
  easy.judged = true;
  easy.verdicts = {3, 10, 11};
  easy.sweepThreeStars = {1, 3, 5, 6, 8};
  app::LevelOutcomes hard;
  hard.level = "Cylinder2";
  hard.runs = 8;
  hard.grades = {6, 0, 0};
  hard.unfinished = 2;
  // The length is averaged over the 6 graded runs: 180 / 6 = 30.0 s. Dividing by all 8 runs would
  // give 22.5. This level is not marked as judged, so its verdict columns hold dashes.
  hard.gradedSeconds = 6 * 30;
  hard.runsWithErrors = 1;
  hard.firstError = "Drill: no ring";
  hard.sweepThreeStars = {0, 0, 0, 1, 2};
  report.levels = {easy, hard};
  SimulationSettings settings = Settings("", 8, 3, 0);
  settings.hand = {0.2f, 0.05f, 0.1f, 0};

  std::ostringstream out;
  app::WriteTable(report, settings, out);
  EXPECT_EQ(
      out.str(),
      "simulate: 8 runs a level, reaction 0.2 s, spread 0.05 s, weber 0.1, bias 0 s, seed 3\n"
      "level       runs        3 stars (95%)        2 stars (95%)         failed (95%)  no grade"
      "   length    bad   good  ideal\n"
      "Drill1         8    62.5% (30.6-86.3)     25.0% (7.1-59.1)     12.5% (2.2-47.1)      0.0%"
      "    7.2 s      3     10     11\n"
      "Cylinder2      8      0.0% (0.0-32.4)      0.0% (0.0-32.4)    75.0% (40.9-92.9)     25.0%"
      "   30.0 s      -      -      -\n"
      "Cylinder2: 1 of 8 runs wrote errors; the first: Drill: no ring\n"
      "three-star share by skill (the hand's errors divided by it):\n"
      "level          0.5     0.75        1      1.5        2\n"
      "Drill1       12.5%    37.5%    62.5%    75.0%   100.0%\n"
      "Cylinder2     0.0%     0.0%     0.0%    12.5%    25.0%\n");

  const std::string svg = app::ChartSvg(report, settings);
  // Searching backwards from position 0 can match only at the start, so this checks what the text
  // begins with.
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find(">Drill1</text>"), std::string::npos);
  EXPECT_NE(svg.find("Cylinder2: no grade 25.0%"), std::string::npos);
  EXPECT_EQ(svg.find("Cylinder2: 3 stars"), std::string::npos) << "an empty share has no bar";
  EXPECT_NE(svg.find("<polyline"), std::string::npos) << "the sweep's curves";
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(SimulationCommand, PrintsTheTableAndWritesTheChartOrSaysWhyNot) {
  testsupport::TempDir dir;
  const std::string chart = (dir.Path() / "chart.svg").string();
  // Gives no hand or seed, so the heading expected below shows the program's defaults. The cost
  // line is looked for on the error stream, apart from the table on standard output.
  const testsupport::ProcessResult ok =
      testsupport::RunToyfactory({"--data", ShippedData(), "--simulate", "2", "--scene", "Drill1",
                                  "--chart", chart, "--jobs", "2", "--stats"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  EXPECT_NE(ok.err.find(" s of it in frames and players' decisions ("), std::string::npos)
      << ok.err;
  EXPECT_EQ(ok.out.rfind("simulate: 2 runs a level, reaction 0.2 s, spread 0.05 s, weber 0.1, "
                         "bias 0 s, seed 1\n",
                         0),
            0u)
      << ok.out;
  EXPECT_NE(ok.out.find("\nDrill1 "), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("chart: " + chart + "\n"), std::string::npos) << ok.out;
  std::ifstream written(chart);
  std::stringstream svg;
  svg << written.rdbuf();
  EXPECT_NE(svg.str().find(">Drill1</text>"), std::string::npos);

  // A level that does not exist exits with 2, while data with an unknown component type, further
  // down, exits with 3.
  const testsupport::ProcessResult missing = testsupport::RunToyfactory(
      {"--data", ShippedData(), "--simulate", "2", "--scene", "Drill9", "--chart", chart});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("no scene named \"Drill9\""), std::string::npos) << missing.err;

  // This data has no level list either, yet the message expected is the one naming the component
  // type.
  testsupport::DataDir broken;
  broken.Game(R"({"boot": "Boot"})")
      .Scene("Boot", R"([{"name": "A", "components": [{"type": "Nope"}]}])");
  const testsupport::ProcessResult bad =
      testsupport::RunToyfactory({"--data", broken.Path(), "--simulate", "2", "--chart", chart});
  EXPECT_EQ(bad.exitCode, 3);
  EXPECT_NE(bad.err.find("\"Nope\""), std::string::npos) << bad.err;
}

}  // namespace
