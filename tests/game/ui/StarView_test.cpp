/*
 * Tests the result screen: a grade of 0 to 2 decides the filled stars, the restart button, the
 * verdict text and which channel is raised. The tests of grades build a small scene, run a frame,
 * hand the grade to CheckScore and compare the objects, and in one test the captured trace lines
 * as well. The last test loads the shipped data instead and works through event channels, so it
 * also covers the wiring between channels and views. It changes the save path and record that
 * other tests share, and puts them back at the end.
 */
#include "game/ui/StarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "events/IntEvent.h"
#include "events/VoidEvent.h"
#include "game/ui/UIScaler.h"
#include "platform/base/Files.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"
#include "save/GameSaver.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A result screen laid out as the game's: the view's parent is the screen it shows, three stars
// below the view, a verdict label and a restart button.
DataDir ResultScreen(bool restartStartsActive, const std::string& viewExtra = "",
                     const std::string& verdictExtra = "") {
  // viewExtra and verdictExtra are spliced in as raw JSON behind the last field of the StarView
  // and the SatisfyView, so each must be empty or begin with a comma.
  DataDir data;
  data.Game(R"({"boot": "Result"})")
      .Assets("channels", R"({"LevelFailed": {"type": "VoidEvent"},
                             "LevelPassed": {"type": "VoidEvent"},
                             "MainMenuRequested": {"type": "VoidEvent"}})")
      .Scene("Result", R"([{"name": "Screen", "components": [{"type": "UIRect"}], "children": [
        {"name": "Panel", "components": [{"type": "UIRect"},
          {"type": "StarView", "_restartButton": "Screen/Panel/Restart",
           "_satisfyView": "Screen/Panel/Verdict", "_onLevelFailed": "LevelFailed",
           "_onLevelPassed": "LevelPassed")" +
                           viewExtra + R"(}],
         "children": [
          {"name": "Stars", "children": [
            {"name": "Star0", "components": [{"type": "Image"}, {"type": "UIScaler", "_time": 0.25},
              {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle"}]},
            {"name": "Star1", "components": [{"type": "Image"}, {"type": "UIScaler", "_time": 0.25},
              {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle"}]},
            {"name": "Star2", "components": [{"type": "Image"},
              {"type": "UIScaler", "_time": 0.25},
              {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle"}]}
          ]},
          {"name": "Verdict", "components": [{"type": "Text", "text": "?"},
            {"type": "SatisfyView")" +
                           verdictExtra +
                           R"(}]},
          {"name": "Next", "components": [{"type": "Image"}]},
          {"name": "Restart", "active": )" +
                           std::string(restartStartsActive ? "true" : "false") +
                           R"(, "components": [{"type": "NextLevelButton",
            "_onMainMenuRequested": "MainMenuRequested"}, {"type": "Image"}]}
        ]}
      ]}])");
  return data;
}

struct GradeCase {
  int grade;
  // For the grades in range this is the opposite of restartAfter, so the button has to change to
  // pass; for those out of range the two are equal.
  bool restartStartsActive;
  bool restartAfter;
  std::vector<std::string> sprites;  // of stars 0, 1, 2
  std::vector<bool> popping;
  std::string verdict;
  int levelFailedRaises;
  int levelPassedRaises;
};

// Sprite names in star order; a star reads "none" until a grade has set its sprite.
std::vector<std::string> StarSprites(TestEngine& engine) {
  std::vector<std::string> out;
  for (const char* star :
       {"Screen/Panel/Stars/Star0", "Screen/Panel/Stars/Star1", "Screen/Panel/Stars/Star2"})
    out.push_back(engine.Object(star).GetComponent<platform::Image>()->GetSprite().Name());
  return out;
}

std::vector<bool> StarsPopping(TestEngine& engine) {
  std::vector<bool> out;
  for (const char* star :
       {"Screen/Panel/Stars/Star0", "Screen/Panel/Stars/Star1", "Screen/Panel/Stars/Star2"})
    out.push_back(engine.Object(star).GetComponent<UIScaler>()->IsPopping());
  return out;
}

TEST(StarViewTest, ScreenStartsHiddenAndSaysSoOnce) {
  TestEngine engine(ResultScreen(true), "Result");
  EXPECT_FALSE(engine.Object("Screen").IsActiveSelf());
  // The number in front is the count of frames run so far, so the 0 places this log in start-up,
  // before the first frame.
  EXPECT_EQ(engine.Logs(), std::vector<std::string>{"0 AwakeScore"});
}

TEST(StarViewTest, EachGradeShowsItsStarsButtonVerdictAndChannel) {
  // Grade g fills g + 1 stars. Grades 3 and -1 lie out of range: the screen still opens, but
  // stars, button, verdict and channels are left alone.
  const std::vector<GradeCase> cases = {
      {2,
       true,
       false,
       {"shape:star", "shape:star", "shape:star"},
       {true, true, true},
       "Satisfy!",
       0,
       1},
      {1,
       false,
       true,
       {"shape:star", "shape:star", "shape:circle"},
       {true, true, false},
       "Satisfy!",
       0,
       1},
      {0,
       false,
       true,
       {"shape:star", "shape:circle", "shape:circle"},
       {true, false, false},
       "Not Satisfy!",
       1,
       0},
      {3, true, true, {"none", "none", "none"}, {false, false, false}, "?", 0, 0},
      {-1, false, false, {"none", "none", "none"}, {false, false, false}, "?", 0, 0},
  };
  for (const GradeCase& c : cases) {
    SCOPED_TRACE("grade " + std::to_string(c.grade));
    TestEngine engine(ResultScreen(c.restartStartsActive), "Result");
    engine.RunFrames(1);
    // Drops the lines written during start-up, so that the first line left is the one CheckScore
    // logs.
    engine.Capture().Clear();

    engine.Object("Screen/Panel").GetComponent<StarView>()->CheckScore(c.grade);

    EXPECT_TRUE(engine.Object("Screen").IsActiveSelf()) << "the screen is shown for any grade";
    EXPECT_EQ(engine.Object("Screen/Panel/Restart").IsActiveSelf(), c.restartAfter);
    EXPECT_EQ(StarSprites(engine), c.sprites);
    EXPECT_EQ(StarsPopping(engine), c.popping) << "filled stars pop at once";
    EXPECT_EQ(engine.Object("Screen/Panel/Verdict").GetComponent<platform::Text>()->GetText(),
              c.verdict);
    const auto& lines = engine.Capture().Lines();
    EXPECT_EQ(lines.front(), "1 log CheckScore");
    const auto raise = std::find(lines.begin(), lines.end(), "1 raise LevelFailed");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 raise LevelFailed"), c.levelFailedRaises);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1 raise LevelPassed"), c.levelPassedRaises);
    // Raising last means that whoever listens to the channel finds the screen already complete.
    if (c.levelPassedRaises > 0) {
      EXPECT_EQ(lines.back(), "1 raise LevelPassed") << "raised last, after the verdict";
    }
    if (c.levelFailedRaises > 0) {
      const auto label =
          std::find(lines.begin(), lines.end(), "1 text Screen/Panel/Verdict Not Satisfy!");
      // Positions in the trace stand for order in time; if the label line were missing, find would
      // return the end and the check would fail.
      EXPECT_LT(label - lines.begin(), raise - lines.begin())
          << "the label is set before the raise";
    }
  }
}

TEST(StarViewTest, APerfectResultReadsApartAndAFailedOneMakesRestartTheObviousAction) {
  const struct {
    int grade;
    std::string verdict;
    bool restartIsTheAction;
  } cases[] = {{2, "Perfect!", false}, {1, "Satisfy!", false}, {0, "Not Satisfy!", true}};
  const platform::Color action{0, 1, 0, 1}, quiet{0.5f, 0.5f, 0.5f, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE("grade " + std::to_string(c.grade));
    // The extra fields add a next button, the two colours and a text for grade 2 alone; without
    // that text the test above reads "Satisfy!" for grade 2 as well.
    TestEngine engine(ResultScreen(true,
                                   R"(, "_nextButton": "Screen/Panel/Next",
                                      "_actionColor": [0, 1, 0, 1],
                                      "_quietColor": [0.5, 0.5, 0.5, 1])",
                                   R"(, "_perfectText": "Perfect!")"),
                      "Result");
    engine.RunFrames(1);
    engine.Object("Screen/Panel").GetComponent<StarView>()->CheckScore(c.grade);
    EXPECT_EQ(engine.Object("Screen/Panel/Verdict").GetComponent<platform::Text>()->GetText(),
              c.verdict);
    const auto colour = [&](const char* path) {
      return engine.Object(path).GetComponent<platform::Image>()->GetColor();
    };
    // Grade 2 hides Restart but still sets its colour, so the check holds for all three grades.
    EXPECT_EQ(colour("Screen/Panel/Restart"), c.restartIsTheAction ? action : quiet);
    EXPECT_EQ(colour("Screen/Panel/Next"), c.restartIsTheAction ? quiet : action);
  }
}

TEST(StarViewTest, FilledStarsPopTwiceThenRest) {
  TestEngine engine(ResultScreen(true), "Result");
  engine.RunFrames(1);
  engine.Object("Screen/Panel").GetComponent<StarView>()->CheckScore(2);
  auto& star = engine.Object("Screen/Panel/Stars/Star1");
  // Two cycles of there and back at 0.25 s a leg: one second.
  engine.RunFrames(7, 0.125f);
  // Seven frames reach 0.875 s, still inside the last leg back; the eighth completes 4 x 0.25 s.
  EXPECT_TRUE(star.GetComponent<UIScaler>()->IsPopping());
  engine.RunFrames(1, 0.125f);
  EXPECT_FALSE(star.GetComponent<UIScaler>()->IsPopping());
  EXPECT_EQ(star.GetTransform().LocalScale(), platform::Vector3::One());
}

// The shipped persistent scene answers the shared channels: the grade shows the screen, the
// goal fills the label, and the level going away hides the screen and clears the goal.
TEST(StarViewShippedTest, TheMainSceneShowsTheGradeAndClearsUpWhenTheLevelGoes) {
  // The level number reads the progress record: a save directory of its own, not the one the
  // test runs in.
  const testsupport::TempDir save;
  // Read before the path is changed, because the guard below needs the old one.
  const std::string previousSavePath = platform::Files::PersistentDataPath();
  platform::Files::SetPersistentDataPath(save.String());
  // Without this, a record already in memory could carry progress from an earlier test into the
  // level number checked below.
  GameSaver::ResetForTesting();
  // Puts the record and the path back on each way out, a failed ASSERT or an exception included.
  // Locals are destroyed in reverse order, so this runs after the engine and the catalog are gone
  // but before the temporary directory is.
  struct Restore {
    std::string path;
    ~Restore() {
      GameSaver::ResetForTesting();
      platform::Files::SetPersistentDataPath(path);
    }
  } restore{previousSavePath};
  testsupport::TraceCapture capture;
  auto catalog = platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data");
  platform::Engine engine(*catalog);
  engine.Start("Main");
  // Looks channels up by name in the same catalog the engine runs on, so that raising one reaches
  // the scene's own listeners.
  auto channel = [&](const char* name) {
    return dynamic_cast<IntEvent*>(catalog->Assets().Find(name));
  };
  platform::Scene& main = *engine.FindScene("Main");
  // Throws with the path when the scene has no such object, so a renamed object fails with a
  // readable message.
  auto object = [&](const char* path) -> platform::SceneObject& {
    platform::SceneObject* found = main.FindPath(path);
    if (!found) throw std::runtime_error(std::string("no ") + path + " in the Main scene");
    return *found;
  };
  ASSERT_FALSE(object("UI/Result").IsActiveSelf());

  channel("GoalPosted")->Raise(5);
  channel("GoalUpdated")->Raise(2);
  EXPECT_EQ(object("UI/Goal/Label").GetComponent<platform::Text>()->GetText(), "2/5");
  dynamic_cast<Quorvel::Event::VoidEvent&>(*catalog->Assets().Find("LevelFinished")).Raise();
  channel("ScorePublished")->Raise(1);
  EXPECT_TRUE(object("UI/Result").IsActiveSelf());
  EXPECT_TRUE(object("UI/Result/Panel/Restart").IsActiveInHierarchy());
  EXPECT_TRUE(object("UI/Result/Panel/NextLevel").IsActiveInHierarchy());
  EXPECT_EQ(object("UI/Result/Panel/Verdict").GetComponent<platform::Text>()->GetText(),
            "Well done!");
  // A fresh record has no passes, so the number shown is 0 + 1.
  EXPECT_EQ(object("UI/Result/Panel/Level").GetComponent<platform::Text>()->GetText(), "Level 1");
  EXPECT_FALSE(object("UI/Pause").IsActiveSelf()) << "no pause button over the result";
  // Lays the UI out afresh on each call, since Next moves once Restart is hidden, and returns the
  // button's left and right edges.
  const auto nextSpan = [&] {
    const platform::ScreenRect r =
        engine.LayOutUi().Find(object("UI/Result/Panel/NextLevel"))->laidOut;
    return std::pair{r.left, r.right};
  };
  EXPECT_GT(nextSpan().first, 270) << "Next beside Restart, right of the middle";
  // A second grade on the open screen must take away the Restart button that grade 1 showed.
  channel("ScorePublished")->Raise(2);
  EXPECT_FALSE(object("UI/Result/Panel/Restart").IsActiveSelf());
  // For a centred button, left plus right is twice the middle: 2 x 270 = 540.
  EXPECT_EQ(nextSpan().first + nextSpan().second, 540) << "Next alone stands in the middle";

  channel("LevelUnloaded")->Raise(0);
  EXPECT_FALSE(object("UI/Result").IsActiveSelf());
  EXPECT_EQ(object("UI/Goal/Label").GetComponent<platform::Text>()->GetText(), "");
}

}  // namespace
