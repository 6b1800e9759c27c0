/*
 * Checks when a DataWatcher says that a data directory should be loaded again. Time is a plain
 * number handed to ShouldReload, so the tests step through seconds without sleeping while they
 * write real files in temporary directories. The watcher is made first and the files are changed
 * afterwards, because it reports differences from what it has already seen. A change must then
 * stay the same for a settling time before one reload is reported. The later tests add a filter
 * that picks the files that matter, and a folder that cannot be read.
 */
#include "app/DataWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Check.h"
#include "platform/base/Log.h"
#include "platform/data/DataCatalog.h"
#include "support/TestSupport.h"

using app::DataWatcher;
using testsupport::TempDir;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own directory holding
// these two files.
class DataWatcherTest : public testing::Test {
 protected:
  DataWatcherTest() {
    dir_.Write("game.json", R"({"boot": "Boot"})");
    dir_.Write("scenes/Boot.json", R"({"objects": []})");
  }
  // Looks at the directory every quarter second (longer than the look interval) from `from` to `to`
  // seconds; the first time that says reload, or -1.
  double FirstReload(DataWatcher& watcher, double from, double to) {
    // The small tolerance keeps the last look when rounding leaves t just past `to`. From 2 to 3
    // the looks fall at 2, 2.25, 2.5, 2.75 and 3.
    for (double t = from; t <= to + 1e-9; t += 0.25)
      if (watcher.ShouldReload(t)) return t;
    // No real look can give this value, since callers start at 0 or later.
    return -1;
  }
  TempDir dir_;
};

TEST_F(DataWatcherTest, AnUnchangedDirectoryNeverReloads) {
  DataWatcher watcher(dir_.String(), 0);
  EXPECT_EQ(FirstReload(watcher, 0, 5), -1);
}

TEST_F(DataWatcherTest, ASavedFileReloadsOnceAfterTheDirectoryHasSettled) {
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas capture nothing and can only touch the directory
    // passed to them.
    void (*save)(const TempDir&);
  };
  // The edited scene is exactly as long as the original, 15 characters with the space moved, so
  // comparing file sizes alone would miss it.
  const Case cases[] = {
      {"a scene edited",
       [](const TempDir& d) { d.Write("scenes/Boot.json", R"({"objects":[ ]})"); }},
      {"a file added in a new folder",
       [](const TempDir& d) { d.Write("templates/Crate.json", R"({"object": {}})"); }},
      {"a file removed", [](const TempDir& d) { std::filesystem::remove(d.Path() / "game.json"); }},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory instead of the fixture's, because one case deletes a file
    // and another adds a folder.
    TempDir dir;
    dir.Write("game.json", R"({"boot": "Boot"})");
    dir.Write("scenes/Boot.json", R"({"objects": []})");
    DataWatcher watcher(dir.String(), 0);
    EXPECT_FALSE(watcher.ShouldReload(1)) << c.what;
    c.save(dir);
    // Seen at the next look, reloaded once it has stayed so for the settling time.
    EXPECT_FALSE(watcher.ShouldReload(1.1)) << c.what << ": looked too soon";
    // This look is the first to see the save. At 1.5 the files have been still for a quarter
    // second, which is not enough; at 1.75 they have been still for half a second, which is. A
    // settling time above 0.5 or at most 0.25 would break this sequence.
    EXPECT_FALSE(watcher.ShouldReload(1.25)) << c.what << ": reloaded before it settled";
    EXPECT_FALSE(watcher.ShouldReload(1.5)) << c.what << ": reloaded before it settled";
    EXPECT_TRUE(watcher.ShouldReload(1.75)) << c.what;
    // After a reload the saved state has to become the one compared against, otherwise the same
    // save would be reported again.
    EXPECT_EQ(FirstReload(watcher, 2, 4), -1) << c.what << ": reloaded twice";
  }
}

TEST_F(DataWatcherTest, FilesStillBeingWrittenWaitUntilTheWritingStops) {
  DataWatcher watcher(dir_.String(), 0);
  // A file growing at every look, as a slow save or a copy of many files.
  std::string text = "{";
  // Eight writes, from 0.2 to 1.95, each one character longer than the last. The size differs at
  // each look, so the change shows even where file times are coarse, and the settling has to start
  // over.
  for (double t = 0.2; t < 2; t += 0.25) {
    text += ' ';
    dir_.Write("assets/Big.json", text + "}");
    EXPECT_FALSE(watcher.ShouldReload(t)) << "reloaded mid-write at " << t;
  }
  EXPECT_GT(FirstReload(watcher, 2, 3), 0);
}

TEST_F(DataWatcherTest, AFileSavedAndPutBackAsItWasReloadsNothing) {
  const std::filesystem::path scene = dir_.Path() / "scenes/Boot.json";
  // Read before the watcher is made, so that the file can later be given back the very time the
  // watcher first saw.
  const auto written = std::filesystem::last_write_time(scene);
  DataWatcher watcher(dir_.String(), 0);
  dir_.Write("scenes/Boot.json", R"({"objects": [{"name": "A"}]})");
  EXPECT_FALSE(watcher.ShouldReload(0.2));
  dir_.Write("scenes/Boot.json", R"({"objects": []})");
  // Writing the old text again gives the file a new time; only with the old time restored does it
  // match its first state in both.
  std::filesystem::last_write_time(scene, written);
  EXPECT_EQ(FirstReload(watcher, 0.4, 3), -1);
}

// Only a file the data is read from reloads it: an editor's lock, swap or backup file, notes, or
// an image nothing names come and go without a restart.
TEST(DataWatcherFiles, ReloadsForFilesTheDataUsesAndNoOthers) {
  struct Case {
    const char* file;
    bool reloads;
  };
  // Neither folder nor extension decides alone: ".#Boot.json" ends in .json and is ignored, and
  // unused.png lies beside star.png but no scene names it. New.json counts although it did not
  // exist when the data was checked.
  const Case cases[] = {
      {"scenes/Boot.json", true},       {"scenes/New.json", true},
      {"sprites/star.png", true},       {"game.json", true},
      {"scenes/.Boot.json.swp", false}, {"scenes/Boot.json~", false},
      {"scenes/.#Boot.json", false},    {"NOTES.txt", false},
      {"sprites/unused.png", false},    {"scenes/notes.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testsupport::DataDir data;
    data.Scene("Boot", R"([{"name": "A", "components": [
        {"type": "UIRect"}, {"type": "Image", "sprite": "sprites/star.png"}]}])");
    data.Raw("sprites/star.png", "png");
    const app::CheckedData checked = app::CheckDataDirectory(data.Path());
    // Stops here on an error, before checked.data is used below. The message after << is evaluated
    // only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(checked.errors.empty()) << checked.errors.front().what();
    // Captures `checked` by reference, which holds because it is declared before the watcher and
    // so outlives it.
    DataWatcher watcher(data.Path(), 0, [&checked](const std::string& relative) {
      return checked.data->Uses(relative);
    });
    data.Raw(c.file, "{\"objects\": []}");
    double reloaded = -1;
    for (double t = 0.25; t <= 2 && reloaded < 0; t += 0.25)
      if (watcher.ShouldReload(t)) reloaded = t;
    EXPECT_EQ(reloaded >= 0, c.reloads);
  }
}

// A folder it cannot read is named once, and the files beside it are still watched.
TEST(DataWatcherFiles, AnUnreadableFolderIsToldAndTheRestIsWatched) {
  TempDir dir;
  dir.Write("scenes/Boot.json", R"({"objects": []})");
  dir.Write("aaa/locked/inside.json", "{}");
  std::vector<std::string> errors;
  // The text arrives as a view, so it is copied into a string to be read after the call. The sink
  // refers to the local `errors` and has to be removed before that goes away.
  platform::Log::SetSink([&errors](platform::Log::Level level, std::string_view text) {
    if (level == platform::Log::Level::Error) errors.emplace_back(text);
  });
  std::filesystem::permissions(dir.Path() / "aaa" / "locked", std::filesystem::perms::none);
  {
    const testsupport::FilePermissionsHold hold;
    if (hold) {
      DataWatcher watcher(dir.String(), 0);
      dir.Write("scenes/Boot.json", R"({"objects": [{"name": "A"}]})");
      // The second look happens only if the first says no, and comes half a second later to allow
      // for settling.
      EXPECT_TRUE(watcher.ShouldReload(0.25) || watcher.ShouldReload(0.75));
    }
  }
  // Access is given back so that the folder can be listed and deleted again.
  std::filesystem::permissions(dir.Path() / "aaa" / "locked", std::filesystem::perms::owner_all);
  platform::Log::SetSink(nullptr);
  // One message although the directory may be looked at several times; ASSERT also guards the
  // errors[0] below.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(
      errors[0].find("--watch cannot read the folder " + (dir.Path() / "aaa" / "locked").string() +
                     ": Permission denied; the rest of the data is watched"),
      std::string::npos)
      << errors[0];
}

}  // namespace
