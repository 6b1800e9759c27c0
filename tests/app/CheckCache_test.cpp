/*
 * Tests that data once found sound is recognised by its contents, and is checked again whenever
 * the record cannot vouch for it. The first tests use CheckCache directly: they record a small
 * data folder, change the data or the record, and ask again. The CheckCacheRuns tests start the
 * whole program with its cache folder redirected and compare exit codes, output and records. Each
 * case has its own temporary cache, so no record leaks from one to the next.
 */
#include "app/CheckCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Files.h"

#include "support/TestSupport.h"

using app::CheckCache;
using testsupport::DataDir;
using testsupport::RunToyfactory;
using testsupport::TempDir;

namespace fs = std::filesystem;

namespace {

// Each call makes a new folder with the same bytes, which lets a test show that the location plays
// no part in the key.
DataDir SoundData() {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Crate", "position": [1, 2, 3]}])");
  data.Raw("images/crate.png", "not really a picture");
  return data;
}

// A new CheckCache is built for each question because it keys the data when constructed; a kept
// object would answer for the data as it was.
bool Holds(const TempDir& cache, const DataDir& data) {
  return CheckCache(cache.String(), data.Path()).Holds();
}

void Record(const TempDir& cache, const DataDir& data) {
  CheckCache(cache.String(), data.Path()).RecordSound();
}

TEST(CheckCache, HoldsTheDataThisBuildFoundSoundAndKeepsOtherDataRecorded) {
  const TempDir cache;
  DataDir first = SoundData();
  DataDir second = SoundData();
  second.Raw("scenes/Level.json", R"({"objects": []})");
  EXPECT_FALSE(Holds(cache, first));
  Record(cache, first);
  EXPECT_TRUE(Holds(cache, first));
  EXPECT_FALSE(Holds(cache, second));
  Record(cache, second);
  // Recording the second data must add to the record, not replace it, so the first is asked for
  // again.
  EXPECT_TRUE(Holds(cache, first));
  EXPECT_TRUE(Holds(cache, second));
  // The same bytes in another folder are the same data.
  EXPECT_TRUE(Holds(cache, SoundData()));
}

// One row of a table: `apply` alters the data, and `checkedAgain` says whether an earlier record
// must stop holding. The table of data that cannot be keyed leaves the flag unread.
struct Change {
  const char* name;
  std::function<void(DataDir&)> apply;
  bool checkedAgain;
};

TEST(CheckCache, DataChangedInAnyFileIsCheckedAgain) {
  // The added sound file has no bytes and the renamed picture keeps its own, so those two rows
  // pass only if file names count as well as contents. The rows marked false must leave the key as
  // it was.
  const Change changes[] = {
      {"one byte of a scene",
       [](DataDir& d) {
         d.Raw("scenes/Boot.json", R"({"objects": [{"name": "Crate", "position": [1, 2, 4]}]})");
       },
       true},
      {"a picture's bytes", [](DataDir& d) { d.Raw("images/crate.png", "not really a pictur3"); },
       true},
      {"a file added", [](DataDir& d) { d.Raw("sounds/tap.wav", ""); }, true},
      {"a file removed", [](DataDir& d) { fs::remove(d.FileAt("images/crate.png")); }, true},
      {"a file renamed",
       [](DataDir& d) { fs::rename(d.FileAt("images/crate.png"), d.FileAt("images/box.png")); },
       true},
      {"an empty folder added", [](DataDir& d) { fs::create_directory(d.FileAt("empty")); }, false},
      {"an editor's lock and swap files",
       [](DataDir& d) {
         // This link leads nowhere, which under an ordinary name would make the data impossible to
         // key, so the lock file has to be passed over by its name.
         fs::create_symlink("nobody@host.1:1", d.FileAt("scenes/.#Boot.json"));
         d.Raw("scenes/.Boot.json.swp", "swap");
         d.Raw("scenes/Boot.json~", "backup");
       },
       false},
  };
  for (const Change& c : changes) {
    const TempDir cache;
    DataDir data = SoundData();
    Record(cache, data);
    c.apply(data);
    EXPECT_EQ(Holds(cache, data), !c.checkedAgain) << c.name;
  }
}

TEST(CheckCache, DataThatCannotBeKeyedIsAlwaysChecked) {
  // None of these gives bytes that can be keyed reliably. The pipe has to be recognised without
  // being read, since opening one that has no writer would block the test.
  const Change kinds[] = {
      {"a link to a folder",
       [](DataDir& d) { fs::create_directory_symlink(d.FileAt("images"), d.FileAt("more")); },
       true},
      {"a pipe", [](DataDir& d) { ::mkfifo(d.FileAt("scenes/Pipe.json").c_str(), 0600); }, true},
      {"a link to nowhere",
       [](DataDir& d) { fs::create_symlink("gone", d.FileAt("scenes/L.json")); }, true},
  };
  for (const Change& c : kinds) {
    const TempDir cache;
    DataDir data = SoundData();
    c.apply(data);
    EXPECT_EQ(CheckCache::Key(data.Path()), "") << c.name;
    Record(cache, data);
    EXPECT_FALSE(Holds(cache, data)) << c.name;
    // The file itself must be absent: an entry written without a key could later match other data
    // that has no key either.
    EXPECT_FALSE(fs::exists(CheckCache::File(cache.String()))) << c.name;
  }
  // A link to a file is keyed by the bytes it reaches.
  const TempDir cache;
  // The target lies outside the data folder, so rewriting it changes neither the link nor the
  // folder. Both texts are three bytes long, so the size cannot give the change away.
  const TempDir elsewhere;
  const std::string target = elsewhere.Write("tap.wav", "one");
  DataDir data = SoundData();
  fs::create_symlink(target, data.FileAt("tap.wav"));
  Record(cache, data);
  EXPECT_TRUE(Holds(cache, data));
  elsewhere.Write("tap.wav", "two");
  EXPECT_FALSE(Holds(cache, data));
}

TEST(CheckCache, ACorruptUnreadableOrMissingRecordMeansCheckAgainAndIsWrittenAnew) {
  DataDir data = SoundData();
  // The true key is needed so that a row can be wrong in one respect only, such as the header, the
  // last character or the line end.
  const std::string key = CheckCache::Key(data.Path());
  ASSERT_FALSE(key.empty());
  struct Corrupt {
    const char* name;
    std::optional<std::string> text;  // nothing: a folder where the file goes
  };
  // The key short by one character shows that a matching beginning is not enough, and the row
  // without its line end stands for a write that broke off.
  const Corrupt cases[] = {
      {"empty", std::string()},
      {"noise", std::string("\x01\xff", 2) + std::string(1, '\0') + "garbage\n"},
      {"the record without its header", key + "\n"},
      {"another version's header", "toyfactory sound data checks 0\n" + key + "\n"},
      {"the record cut short",
       "toyfactory sound data checks 1\n" + key.substr(0, key.size() - 1) + "\n"},
      {"the record without its line end", "toyfactory sound data checks 1\n" + key},
      {"a folder", std::nullopt},
  };
  for (const Corrupt& c : cases) {
    const TempDir cache;
    const std::string file = CheckCache::File(cache.String());
    if (c.text)
      cache.Write(fs::path(file).filename().string(), *c.text);
    else
      fs::create_directory(file);
    EXPECT_FALSE(Holds(cache, data)) << c.name;
    Record(cache, data);
    // Rows with text are overwritten by a good record and then hold. The folder cannot be replaced
    // by a file, so that row still asks for a check, without failing.
    EXPECT_EQ(Holds(cache, data), c.text.has_value()) << c.name;
  }
  const TempDir cache;
  EXPECT_FALSE(Holds(cache, data)) << "no file";
}

TEST(CheckCache, NothingIsKeptWithoutAFolderOrForDataChangedSinceItWasRead) {
  DataDir data = SoundData();
  const CheckCache none("", data.Path());
  none.RecordSound();
  EXPECT_FALSE(none.Holds());

  const TempDir cache;
  // The key is taken here, before the change below. RecordSound must then store neither the old
  // key, which the check did not see, nor the new one, which this object never computed.
  const CheckCache before(cache.String(), data.Path());
  data.Raw("scenes/Boot.json", R"({"objects": [{"name": "Changed"}]})");
  // The check saw the changed data, not the data keyed: neither is recorded.
  EXPECT_FALSE(before.Unchanged());
  before.RecordSound();
  EXPECT_FALSE(Holds(cache, data));
  EXPECT_FALSE(before.Holds());
  EXPECT_TRUE(CheckCache(cache.String(), data.Path()).Unchanged());
}

// The process's cache folder for the binaries the test starts, for the test's length.
class CacheFolder {
 public:
  // Programs started by the test inherit this variable. The earlier value is kept so that the
  // destructor can restore it, and a nested CacheFolder hands back to the outer one.
  CacheFolder() {
    if (const char* was = std::getenv("XDG_CACHE_HOME")) was_ = was;
    ::setenv("XDG_CACHE_HOME", dir_.String().c_str(), 1);
  }
  ~CacheFolder() {
    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (was_)
      ::setenv("XDG_CACHE_HOME", was_->c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
  }
  // A copy would restore the variable a second time, at the wrong moment.
  CacheFolder(const CacheFolder&) = delete;
  CacheFolder& operator=(const CacheFolder&) = delete;
  // A missing file reads as empty text, so the tests can use that to mean that nothing was
  // recorded.
  std::string Records() const {
    return platform::Files::ReadAllText(CheckCache::File((dir_.Path() / "toyfactory").string()))
        .value_or("");
  }
  void Corrupt() const {
    dir_.Write("toyfactory/data-checks", "toyfactory sound data checks 1\nnoise");
  }

 private:
  TempDir dir_;
  std::optional<std::string> was_;
};

// Runs one frame with a save folder of its own, so no start finds what an earlier one saved.
testsupport::ProcessResult Start(DataDir& data, const std::vector<std::string>& more = {}) {
  const TempDir saves;
  std::vector<std::string> args{"--headless", "--data",     data.Path(),   "--frames",
                                "1",          "--save-dir", saves.String()};
  args.insert(args.end(), more.begin(), more.end());
  return RunToyfactory(args);
}

TEST(CheckCacheRuns, AStartAfterADataChangeChecksAgainAndReportsTheErrorAsAFirstStartDoes) {
  const CacheFolder cache;
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}])");
  ASSERT_EQ(Start(data).exitCode, 0);
  const std::string recorded = cache.Records();
  // Makes sure that there is a record; without one the next start would check anyway and prove
  // nothing.
  EXPECT_NE(recorded, "");
  // Only building the scene finds this.
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "Nope"}]}])");
  const auto changed = Start(data);
  EXPECT_EQ(changed.exitCode, 3);
  // From here the program sees an empty cache, so the next start is a true first start on the same
  // broken data.
  const CacheFolder fresh;
  const auto first = Start(data);
  EXPECT_EQ(first.exitCode, 3);
  EXPECT_EQ(changed.err, first.err);
  EXPECT_NE(changed.err.find("\"Nope\""), std::string::npos) << changed.err;
  // Data with errors is never recorded.
  EXPECT_EQ(fresh.Records(), "");
}

TEST(CheckCacheRuns, ACorruptRecordIsPassedOverAndWrittenAnew) {
  const CacheFolder cache;
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}])");
  cache.Corrupt();
  const auto run = Start(data);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The bad record must not even cause a warning.
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(cache.Records().rfind("toyfactory sound data checks 1\n", 0), 0u) << cache.Records();
}

TEST(CheckCacheRuns, AStartWhoseCheckIsSkippedTracesWhatACheckedStartTraces) {
  const CacheFolder cache;
  const std::string data = std::string(TF_SOURCE_DIR) + "/data";
  // The whole game: every level loads, the variants among them made whole as they load.
  auto play = [&] {
    // A new save folder for each play makes both begin from the same state, leaving the record as
    // the only difference between them.
    const TempDir saves;
    return RunToyfactory(
        {"--headless", "--autoplay", "--trace", "--data", data, "--save-dir", saves.String()});
  };
  const auto checked = play();
  ASSERT_EQ(checked.exitCode, 0) << checked.err;
  const std::string recorded = cache.Records();
  ASSERT_NE(recorded, "");
  const auto skipped = play();
  // A start that skips the check writes no record.
  EXPECT_EQ(cache.Records(), recorded);
  EXPECT_EQ(skipped.exitCode, 0);
  // Equal traces show that the game does not depend on anything the check does in passing.
  EXPECT_EQ(skipped.out, checked.out);
  EXPECT_EQ(skipped.err, checked.err);
}

}  // namespace
