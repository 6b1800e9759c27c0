/*
 * Feeds timings and yes-or-no judgements to a ScoreCalculator and checks the events it raises and
 * the grades it publishes. A world loads the shared assets and one scene, and Raised then drains
 * the trace, so a check sees just what happened since the drain before it. The running count of
 * bad results isn't read directly: EndGrade publishes it and reads back the grade. Load has to run
 * before score is used.
 */
#include "game/ui/ScoreCalculator.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/data/Errors.h"
#include "references/Variable.h"
#include "support/SceneHarness.h"

using Quorvel::ReferenceSystem::FloatVariable;

namespace {

// With these requirements a value of 3 or more earns grade 0, 1 or more earns 1, and 0 or more
// earns 2. The same three serve the bad count and the timer, so the expected grades below all
// depend on these numbers.
constexpr const char* kAssets = R"({
  "Bad": {"type": "VoidEvent"}, "Good": {"type": "VoidEvent"}, "Ideal": {"type": "VoidEvent"},
  "Published": {"type": "IntEvent"},
  "OneStar": {"type": "FloatVariable", "_value": 3},
  "TwoStars": {"type": "FloatVariable", "_value": 1},
  "ThreeStars": {"type": "FloatVariable", "_value": 0},
  "Clock": {"type": "FloatVariable", "_value": 0}
})";

// A calculator with the default bounds unless `extra` sets settings of its own.
std::string Scene(const std::string& extra = "") {
  // The extra text is pasted after the last setting inside the component object, so it must open
  // with a comma.
  return R"({"objects": [{"name": "Score", "components": [{"type": "ScoreCalculator",
    "_onBadScore": "Bad", "_onGoodScore": "Good", "_onIdealScore": "Ideal",
    "_onScorePublished": "Published", "_oneStarReq": "OneStar", "_twoStarReq": "TwoStars",
    "_threeStarReq": "ThreeStars", "_timer": "Clock")" +
         extra + "}]}]}";
}

// One calculator in a level, and what it raised.
class ScoreWorld {
 public:
  // Assets come first because the scene refers to them by name, and the calculator can be looked
  // up only once Start has built the scene. The pointer reaches into world and must not outlive
  // it.
  void Load(const std::string& extra = "") {
    world.Assets(kAssets);
    world.Scene("Level", Scene(extra));
    world.Start("Level");
    score = &world.Get<ScoreCalculator>("Level", "Score");
  }
  // The raises since the last call, without frames.
  std::vector<std::string> Raised() {
    std::vector<std::string> out;
    // TakeLines empties the trace, which is what limits the result to new raises. The cut at
    // "raise" removes the frame number, so expectations don't depend on timing.
    for (const auto& line : world.TakeLines())
      if (line.find(" raise ") != std::string::npos) out.push_back(line.substr(line.find("raise")));
    return out;
  }
  // The grade that publishing the bad count raises now ("none" when nothing is raised).
  std::string EndGrade() {
    // Drops earlier raises so that the first one left comes from the publish: "raise Published 2"
    // gives "2". Publishing doesn't clear the bad count, so a test can read a grade and go on
    // adding to the same count.
    Raised();
    score->PublishEndScore();
    const auto raised = Raised();
    return raised.empty() ? "none" : raised.at(0).substr(std::string("raise Published ").size());
  }

  SceneHarness world;
  ScoreCalculator* score = nullptr;
};

class ScoreCalculatorTest : public ::testing::Test, public ScoreWorld {};

TEST_F(ScoreCalculatorTest, TimingsFallIntoTheBandsOfTheDefaultBounds) {
  Load();
  // Upper edges belong to their band: 0.5 is still Bad, 0.79 still Ideal and 0.85 still Good. NaN
  // compares false with every bound, so it has to end up Bad and be counted like the others.
  const struct {
    float timer;
    const char* verdict;
    int badAfter;  // the running count of bad results, read through the end grade
  } cases[] = {
      {0.0f, "Bad", 1},     {0.5f, "Bad", 2},
      {0.6f, "Good", 2},    {0.78f, "Good", 2},
      {0.785f, "Ideal", 2}, {0.79f, "Ideal", 2},
      {0.8f, "Good", 2},    {0.85f, "Good", 2},
      {0.9f, "Bad", 3},     {std::numeric_limits<float>::quiet_NaN(), "Bad", 4},
  };
  Raised();
  for (const auto& c : cases) {
    score->CalculateScore(c.timer);
    EXPECT_EQ(Raised(), std::vector<std::string>{std::string("raise ") + c.verdict})
        << "timer " << c.timer;
  }
  EXPECT_EQ(EndGrade(), "0") << "four bad results";
}

TEST_F(ScoreCalculatorTest, OutcomesOfTheYesNoJudgements) {
  // CalculateScore(bool) takes true as the bad answer, the reverse of the other two.
  // CalculateScoreWithCounter adds to the bad count either way: three true answers raise Ideal
  // each time and still end at grade 0.
  const struct {
    const char* operation;
    bool argument;
    const char* verdict;
    const char* gradeAfterThree;  // with requirements 3, 1, 0: counted three times or never
  } cases[] = {
      {"CalculateScoreWithCounter", true, "Ideal", "0"},
      {"CalculateScoreWithCounter", false, "Bad", "0"},
      {"CalculateScore(bool)", true, "Bad", "0"},
      {"CalculateScore(bool)", false, "Ideal", "2"},
      {"CalculateIdealScore", true, "Ideal", "2"},
      {"CalculateIdealScore", false, "Bad", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + (c.argument ? " true" : " false"));
    // A world of its own per case, since a bad count carried over from the case before would lower
    // the grade.
    ScoreWorld fresh;
    fresh.Load();
    fresh.Raised();
    // Three calls are enough to reach the OneStar requirement of 3, so the grade separates
    // "counted each time" (0) from "never counted" (2).
    for (int i = 0; i < 3; ++i) {
      const std::string op = c.operation;
      if (op == "CalculateScoreWithCounter") fresh.score->CalculateScoreWithCounter(c.argument);
      if (op == "CalculateScore(bool)") fresh.score->CalculateScore(c.argument);
      if (op == "CalculateIdealScore") fresh.score->CalculateIdealScore(c.argument);
      EXPECT_EQ(fresh.Raised(), std::vector<std::string>{std::string("raise ") + c.verdict});
    }
    EXPECT_EQ(fresh.EndGrade(), c.gradeAfterThree);
  }
}

TEST_F(ScoreCalculatorTest, WithoutRespondersEveryTimingIsCountedAndNothingRaised) {
  Load(R"(, "_raiseResponders": false)");
  Raised();
  // By the bands only 0.1 and 2.0 are bad, and a count of two would give grade 1. Grade 0 shows
  // that the good and ideal timings were counted too.
  for (const float timer : {0.1f, 0.6f, 0.785f, 0.8f, 2.0f}) score->CalculateScore(timer);
  EXPECT_EQ(Raised(), std::vector<std::string>{});
  EXPECT_EQ(EndGrade(), "0") << "five bad results";
}

TEST_F(ScoreCalculatorTest, GradesAreAtLeastTestsOnFallingRequirements) {
  Load();
  const std::vector<std::string> wanted{"2", "1", "1", "0", "0"};  // 0 to 4 bad results
  // The grade is read before the next bad result is added, so the index equals the count: 0 gives
  // 2, 1 and 2 give 1, 3 and 4 give 0.
  for (std::size_t bad = 0; bad < wanted.size(); ++bad) {
    EXPECT_EQ(EndGrade(), wanted[bad]) << bad << " bad results";
    score->CalculateScore(true);
  }
}

TEST_F(ScoreCalculatorTest, TheTimerGradeReadsTheSharedTimerAndMayPublishNothing) {
  Load();
  // This is the asset the scene names as the calculator's timer, so setting it changes the next
  // grade without a call on the calculator. A time of -1 is below even the lowest requirement, 0,
  // and nothing is published.
  auto& clock = world.Asset<FloatVariable>("Clock");
  const struct {
    float time;
    const char* grade;
  } cases[] = {{0.0f, "2"}, {0.5f, "2"}, {1.0f, "1"}, {2.9f, "1"}, {3.0f, "0"}, {-1.0f, "none"}};
  for (const auto& c : cases) {
    clock.SetValue(c.time);
    Raised();
    score->PublishTimerScore();
    const auto raised = Raised();
    // 16 is the length of "raise Published ", which leaves the grade alone.
    EXPECT_EQ(raised.empty() ? "none" : raised.at(0).substr(16), c.grade) << "time " << c.time;
  }
}

TEST_F(ScoreCalculatorTest, ShiftedBoundsMoveTheBands) {
  Load(R"(, "_badTime": 0.3, "_goodTime": 0.55, "_idealTime": 0.7, "_goodTimeAfter": 0.9)");
  Raised();
  // Several verdicts differ from the default ones: 0.7 is Ideal here instead of Good, and 0.9 is
  // Good instead of Bad, so the settings must really have been read.
  for (const auto& [timer, verdict] : std::vector<std::pair<float, std::string>>{{0.3f, "Bad"},
                                                                                 {0.55f, "Good"},
                                                                                 {0.5625f, "Ideal"},
                                                                                 {0.7f, "Ideal"},
                                                                                 {0.9f, "Good"},
                                                                                 {0.95f, "Bad"}}) {
    score->CalculateScore(timer);
    EXPECT_EQ(Raised(), std::vector<std::string>{"raise " + verdict}) << "timer " << timer;
  }
}

TEST(ScoreCalculatorData, ABoundOutsideZeroToOneIsADataError) {
  SceneHarness world;
  world.Assets(kAssets);
  world.Scene("Level", Scene(R"(, "_idealTime": 1.5)"));
  try {
    // The bad bound has to stop the load itself. The message must name both the setting and the
    // value, so that whoever edits the data can find it.
    world.Start("Level");
    FAIL() << "loaded";
  } catch (const platform::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("_idealTime"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("1.5"), std::string::npos) << e.what();
  }
}

}  // namespace
