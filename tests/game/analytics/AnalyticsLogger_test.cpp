/*
 * Checks what the logger sends to the two analytics services and how it names levels. Creating it
 * initialises GameAnalytics; each later report reads the level from the save record, goes to the
 * publisher's kit as a number and then to GameAnalytics as a padded name. The fixture gives each
 * case its own save directory, which must be in place before the engine starts. Tests set the
 * level in the record, report, and compare the captured lines.
 */
#include "game/analytics/AnalyticsLogger.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/base/Files.h"
#include "platform/object/SceneObject.h"
#include "save/GameSaver.h"
#include "support/ServicesHarness.h"

using testsupport::Lines;
using testsupport::TestEngine;

namespace {

// A scene with the logger alone, a fresh save store in a directory of the case's own.
class AnalyticsLoggerTest : public ::testing::Test {
 protected:
  // The path changes before the saver is reset, so that nothing in between can tie the fresh store
  // to the former directory. The old path is kept for the destructor.
  AnalyticsLoggerTest() {
    previousPath_ = platform::Files::PersistentDataPath();
    platform::Files::SetPersistentDataPath(saves_.String());
    GameSaver::ResetForTesting();
    data_.Scene("Boot", R"([{"name": "Analytics", "components": [{"type": "AnalyticsLogger"}]}])");
  }
  // This body runs before the members are destroyed, so the saver is reset while its temporary
  // directory still exists, and the path is restored for later tests in the process.
  ~AnalyticsLoggerTest() override {
    GameSaver::ResetForTesting();
    platform::Files::SetPersistentDataPath(previousPath_);
  }

  AnalyticsLogger& Logger(TestEngine& engine) {
    return *engine.Object("Analytics").GetComponent<AnalyticsLogger>();
  }

  // Declared first, so it is built before the other members and destroyed after them.
  testsupport::ServicesReset reset_;
  testsupport::TempDir saves_;
  std::string previousPath_;
  testsupport::DataDir data_ = testsupport::ServicesData();
};

TEST_F(AnalyticsLoggerTest, CreationInitialisesGameAnalytics) {
  TestEngine engine(data_);
  EXPECT_EQ(testsupport::SdkLines(engine), (Lines{"0 GameAnalytics Initialize"}));
}

TEST_F(AnalyticsLoggerTest, EachReportGoesToThePublisherFirstThenToGameAnalytics) {
  TestEngine engine(data_);
  // Drops the Initialize line that creation has just written.
  engine.Capture().Clear();
  GameSaver::Save().PassThrough = 4;
  Logger(engine).InvokeLevelStarted();
  Logger(engine).InvokeLevelFailed();
  Logger(engine).InvokeLevelCompleted();
  EXPECT_EQ(
      testsupport::SdkLines(engine),
      (Lines{
          R"(0 TovikKit LevelStarted {"level":4})",
          R"(0 GameAnalytics AddProgressionEvent {"status":"Start","progression01":"level004"})",
          R"(0 TovikKit LevelFailed {"level":4})",
          R"(0 GameAnalytics AddProgressionEvent {"status":"Fail","progression01":"level004"})",
          R"(0 TovikKit LevelComplete {"level":4})",
          R"(0 GameAnalytics AddProgressionEvent {"status":"Complete","progression01":"level004"})"}));
}

TEST_F(AnalyticsLoggerTest, EachReportReadsTheSaveRecordAnew) {
  TestEngine engine(data_);
  engine.Capture().Clear();
  Logger(engine).InvokeLevelStarted();
  // The level moves from 0 to 1 between the reports; a logger that remembered the first value
  // would complete level000.
  GameSaver::Save().PassThrough += 1;
  Logger(engine).InvokeLevelCompleted();
  EXPECT_TRUE(testsupport::HasInOrder(
      testsupport::SdkLines(engine),
      {R"(0 GameAnalytics AddProgressionEvent {"status":"Start","progression01":"level000"})",
       R"(0 TovikKit LevelComplete {"level":1})",
       R"(0 GameAnalytics AddProgressionEvent {"status":"Complete","progression01":"level001"})"}));
}

struct NameCase {
  int passThrough;
  const char* name;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of NameCase. Failures
// then show the level number instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.passThrough;
}

class AnalyticsLoggerLevelName : public AnalyticsLoggerTest,
                                 public ::testing::WithParamInterface<NameCase> {};

TEST_P(AnalyticsLoggerLevelName, HasAtLeastThreeDigits) {
  TestEngine engine(data_);
  engine.Capture().Clear();
  GameSaver::Save().PassThrough = GetParam().passThrough;
  Logger(engine).InvokeLevelStarted();
  // The last line is the one for GameAnalytics, since the publisher's is written before it.
  EXPECT_EQ(
      testsupport::SdkLines(engine).back(),
      std::string(R"(0 GameAnalytics AddProgressionEvent {"status":"Start","progression01":")") +
          GetParam().name + "\"}");
}

// The minus sign does not count towards the three digits: -5 gives level-005. INT_MIN has no
// positive counterpart in an int, so padding by negating the number would overflow there.
INSTANTIATE_TEST_SUITE_P(Levels, AnalyticsLoggerLevelName,
                         ::testing::Values(NameCase{0, "level000"}, NameCase{7, "level007"},
                                           NameCase{42, "level042"}, NameCase{999, "level999"},
                                           NameCase{1000, "level1000"}, NameCase{1234, "level1234"},
                                           NameCase{-5, "level-005"}, NameCase{-42, "level-042"},
                                           NameCase{-1234, "level-1234"},
                                           NameCase{INT_MIN, "level-2147483648"}),
                         testsupport::NamedBy<&NameCase::name>());

}  // namespace
