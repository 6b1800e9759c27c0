/*
 * Drives the save store through real files in a temporary directory and checks what it loads, what
 * it writes and which errors it logs. The first GameSaver::Save loads the record, or writes a
 * fresh one, and hands out a reference to the copy in memory; SaveChanged writes that copy back
 * between two hooks. ResetForTesting makes the store forget its record, so a test can act out the
 * next launch on the same files. The error lines caught by the fixture tell a quiet recovery from
 * a reported fault.
 */
#include "save/GameSaver.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using platform::Files;
using platform::Log;
using Quorvel::GameSaver::GameSaverBase;
using Quorvel::GameSaver::GameSaverSettings;

namespace {

// Compared with the file byte for byte, so member order and the lack of spaces count.
constexpr const char* kFreshRecord = R"({"Level":0,"PassThrough":0})";

// Each case gets its own persistent data directory, a store that has never been used, and the
// error log lines it caused.
class GameSaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tf_save_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a writable
    // string.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Read before the path is replaced, so that TearDown can put it back for later tests.
    previousPath_ = Files::PersistentDataPath();
    Files::SetPersistentDataPath(root_.string());
    GameSaver::ResetForTesting();
    Log::SetSink([this](Log::Level level, std::string_view text) {
      if (level == Log::Level::Error) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    Log::SetSink(nullptr);
    GameSaver::ResetForTesting();
    Files::SetPersistentDataPath(previousPath_);
    fs::remove_all(root_);
  }

  // Built from root_ rather than from the store's settings, so the tests check the store's path
  // against one worked out independently.
  std::string SavePath() const { return (root_ / "Prog" / "SData.json").string(); }
  // Makes the directory itself, since a test may call it before the store has run. Opening the
  // stream cuts an older save to nothing first, so the text is the whole content.
  void PutSaveFile(const std::string& text) const {
    fs::create_directories(root_ / "Prog");
    std::ofstream(SavePath(), std::ios::binary) << text;
  }
  // An empty string means a file without bytes, which the tests tell apart from having no value at
  // all.
  std::optional<std::string> SaveFile() const { return Files::ReadAllText(SavePath()); }

  fs::path root_;
  std::string previousPath_;
  std::vector<std::string> errors_;
};

TEST_F(GameSaverTest, FirstLaunchCreatesDirectoryAndFreshRecord) {
  ASSERT_FALSE(fs::exists(root_ / "Prog"));
  const SaveGame& save = GameSaver::Save();
  EXPECT_EQ(save.Level, 0);
  EXPECT_EQ(save.PassThrough, 0);
  EXPECT_EQ(SaveFile(), kFreshRecord);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GameSaverTest, WithoutSettingsAssetTheFileIsSDataInProg) {
  const GameSaverSettings& settings = GameSaverBase::Settings();
  // Compares addresses: without an asset the store must use the shared default object, not an
  // equal copy.
  EXPECT_EQ(&settings, &GameSaverSettings::DefaultSettings());
  EXPECT_EQ(&GameSaverBase::Settings(), &settings) << "resolved once";
  EXPECT_EQ(settings.SaveName(), "SData");
  EXPECT_EQ(settings.SavesRelativeDirectory(), "Prog");
  EXPECT_EQ(settings.SavesFullDirectory(), (root_ / "Prog").string());
  EXPECT_EQ(settings.SavePath(), SavePath());
}

TEST_F(GameSaverTest, SettingsPathsFollowTheDataDirectoryAndTheNamesAsTheyChange) {
  GameSaverSettings settings;
  EXPECT_EQ(settings.SavePath(), SavePath());
  settings.SetSaveName("Slot2");
  EXPECT_EQ(settings.SavePath(), (root_ / "Prog" / "Slot2.json").string());
  settings.SetSavesRelativeDirectory("Other");
  EXPECT_EQ(settings.SavesFullDirectory(), (root_ / "Other").string());
  // Neither name is set again after this, so both full paths must be worked out on each call; a
  // stored path would still point below the old directory.
  Files::SetPersistentDataPath((root_ / "elsewhere").string());
  EXPECT_EQ(settings.SavesFullDirectory(), (root_ / "elsewhere" / "Other").string());
  EXPECT_EQ(settings.SavePath(), (root_ / "elsewhere" / "Other" / "Slot2.json").string());
}

TEST_F(GameSaverTest, InjectedSettingsNameTheFileAndItsNestedDirectory) {
  GameSaverSettings settings;
  settings.SetSaveName("Slot1");
  // Neither level of this directory exists yet, so the store has to create both.
  settings.SetSavesRelativeDirectory("Saves/Player");
  GameSaver::ResetForTesting(&settings);
  GameSaver::Save();
  EXPECT_EQ(Files::ReadAllText((root_ / "Saves" / "Player" / "Slot1.json").string()), kFreshRecord);
  EXPECT_FALSE(fs::exists(root_ / "Prog"));
}

struct LoadCase {
  const char* what;
  std::string content;
  // The values expected in memory after loading; a missing or rejected member reads 0.
  int level;
  int passThrough;
  // What the file holds after the first access; the content itself when empty.
  std::string fileAfter;
  // A fault: one error line, and the old bytes kept beside the file.
  bool fault;
};

// Covers three outcomes. A good file is left as it is, spacing included. A file that does not
// parse to an object resets both members. A bad member resets just itself:
// {"Level":"4","PassThrough":9} loads as 0 and 9, and the file is rewritten to match. An empty
// file starts afresh without counting as a fault.
TEST_F(GameSaverTest, LoadsExistingFileKeepingGoodMembersAndTheBytesOfAFaultyOne) {
  // Well-formed JSON, with 300 arrays inside each other, so it is the depth that gets it rejected
  // and not the syntax.
  const std::string deep = "{\"Level\":" + std::string(300, '[') + std::string(300, ']') + "}";
  const LoadCase cases[] = {
      {"both members", R"({"Level":4,"PassThrough":9})", 4, 9, "", false},
      {"any order, spaced", "{ \"PassThrough\" : 9,\n \"Level\": 4 }", 4, 9, "", false},
      {"only PassThrough", R"({"PassThrough":9})", 0, 9, "", false},
      {"other members ignored", R"({"Level":2,"Coins":"many"})", 2, 0, "", false},
      {"empty object", "{}", 0, 0, "", false},
      {"32-bit limit", R"({"Level":2147483647,"PassThrough":2147483647})", 2147483647, 2147483647,
       "", false},
      {"whole numbers as the data files write them", R"({"Level":1e2,"PassThrough":4.0})", 100, 4,
       "", false},
      {"empty file", "", 0, 0, kFreshRecord, false},
      {"not JSON", "{\"Level\":4,", 0, 0, kFreshRecord, true},
      {"JSON array", "[4,9]", 0, 0, kFreshRecord, true},
      {"JSON number", "4", 0, 0, kFreshRecord, true},
      {"number too large for a double", R"({"Level":1e400,"PassThrough":2})", 0, 0, kFreshRecord,
       true},
      {"nested too deep", deep, 0, 0, kFreshRecord, true},
      {"string member", R"({"Level":"4","PassThrough":9})", 0, 9, R"({"Level":0,"PassThrough":9})",
       true},
      {"null member", R"({"Level":null,"PassThrough":3})", 0, 3, R"({"Level":0,"PassThrough":3})",
       true},
      {"fractional member", R"({"Level":1.5,"PassThrough":3})", 0, 3,
       R"({"Level":0,"PassThrough":3})", true},
      {"negative PassThrough", R"({"Level":3,"PassThrough":-5})", 3, 0,
       R"({"Level":3,"PassThrough":0})", true},
      {"negative Level", R"({"Level":-1,"PassThrough":6})", 0, 6, R"({"Level":0,"PassThrough":6})",
       true},
      {"above 32 bits", R"({"Level":2147483648,"PassThrough":2})", 0, 2,
       R"({"Level":0,"PassThrough":2})", true},
      {"below 32 bits", R"({"PassThrough":-2147483649})", 0, 0, kFreshRecord, true},
      {"far above 64 bits signed", R"({"Level":18446744073709551615,"PassThrough":1})", 0, 1,
       R"({"Level":0,"PassThrough":1})", true},
      {"both members bad", R"({"Level":"x","PassThrough":[]})", 0, 0, kFreshRecord, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset the store would return the last case's record from memory. Removing the
    // directory also clears the last case's .bad file, so each fault can expect the plain .bad
    // name.
    GameSaver::ResetForTesting();
    errors_.clear();
    fs::remove_all(root_ / "Prog");
    PutSaveFile(c.content);

    const SaveGame& save = GameSaver::Save();
    EXPECT_EQ(save.Level, c.level);
    EXPECT_EQ(save.PassThrough, c.passThrough);
    EXPECT_EQ(SaveFile(), c.fileAfter.empty() ? c.content : c.fileAfter);
    // An ASSERT, because the lines below index errors_[0].
    ASSERT_EQ(errors_.size(), c.fault ? 1u : 0u);
    if (c.fault) {
      EXPECT_NE(errors_[0].find(SavePath()), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("kept in '" + SavePath() + ".bad'"), std::string::npos)
          << errors_[0];
      EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad"), c.content);
    } else {
      EXPECT_FALSE(fs::exists(SavePath() + ".bad"));
    }
  }
}

TEST_F(GameSaverTest, EachFaultyFileIsKeptUnderItsOwnName) {
  // The directory is not cleared between rounds, so the names already taken push later files on to
  // .bad2 and .bad3.
  for (const std::string content : {"{broken", "[1]", "7"}) {
    GameSaver::ResetForTesting();
    PutSaveFile(content);
    GameSaver::Save();
  }
  EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad"), "{broken");
  EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad2"), "[1]");
  EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad3"), "7");
  EXPECT_EQ(SaveFile(), kFreshRecord);
}

// Two runs that find one damaged save at once both move it aside: the one that comes second finds
// it gone, its bytes kept by the first, and goes on saving to the fresh record as that one does.
TEST_F(GameSaverTest, AFaultyFileAnotherRunMovedAsideFirstLeavesThisRunSaving) {
  PutSaveFile("{broken");
  // Renaming by hand leaves what the slower run finds, without having to time two processes. The
  // true result below means that this run may go on saving.
  fs::rename(SavePath(), SavePath() + ".bad");
  EXPECT_TRUE(Quorvel::GameSaver::JsonSaver::KeepFaultyFile((root_ / "Prog").string(), "SData",
                                                            "it is not valid JSON", true, false));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("another run moved its bytes aside"), std::string::npos) << errors_[0];
  EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad"), "{broken");
  EXPECT_FALSE(fs::exists(SavePath() + ".bad2"));
}

TEST_F(GameSaverTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
  PutSaveFile(R"({"Level":5,"PassThrough":13})");
  fs::permissions(SavePath(), fs::perms::none);
  {
    // Root can read a file whatever its mode, so without this hold the store would simply load the
    // save. It covers just this block, and the test is skipped where it cannot be had.
    const testsupport::FilePermissionsHold hold;
    if (!hold) GTEST_SKIP() << "root's power to read past permissions cannot be put aside here";
    GameSaver::Save();
  }
  // The moved file still has no permissions, as a rename keeps the mode, so the test must grant
  // itself read access before comparing the bytes.
  fs::permissions(SavePath() + ".bad", fs::perms::owner_read);
  EXPECT_EQ(Files::ReadAllText(SavePath() + ".bad"), R"({"Level":5,"PassThrough":13})");
  EXPECT_EQ(SaveFile(), kFreshRecord);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("cannot be read"), std::string::npos) << errors_[0];
}

TEST_F(GameSaverTest, StaleTemporaryFilesOfEndedWritersAreRemovedAtStart) {
  PutSaveFile(R"({"Level":1,"PassThrough":2})");
  // This process has not written yet, so a temporary file with its id must come from an ended
  // process that had the same id.
  const std::string ours = SavePath() + ".tmp" + std::to_string(::getpid()) + "-0";
  const std::string gone = SavePath() + ".tmp999999999-4";  // above the largest process id
  const std::string running = SavePath() + ".tmp1-0";       // init never ends
  const std::string other = SavePath() + ".tmpnotes";
  for (const std::string& path : {ours, gone, running, other}) std::ofstream(path) << "{";
  GameSaver::Save();
  EXPECT_FALSE(fs::exists(ours));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_TRUE(fs::exists(running)) << "a live writer may be about to rename it";
  EXPECT_TRUE(fs::exists(other)) << "not one of the store's names";
  EXPECT_EQ(GameSaver::Save().PassThrough, 2);
}

TEST_F(GameSaverTest, AWritePastTheFileSizeLimitFailsWithTheOldSaveIntact) {
  PutSaveFile(R"({"Level":1,"PassThrough":2})");
  GameSaver::Save().PassThrough = 123456;
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Eight bytes are too few for any record, as even the fresh one takes 27. Lowering the soft
  // limit alone lets an ordinary user raise it again.
  small.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so it surrounds this one call and is lifted before the
  // checks. Passing it also raises SIGXFSZ, whose default action ends the process.
  GameSaver::SaveChanged();
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ(SaveFile(), R"({"Level":1,"PassThrough":2})");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("Progress not saved"), std::string::npos) << errors_[0];
  for (const auto& entry : fs::directory_iterator(root_ / "Prog"))
    EXPECT_EQ(entry.path().filename(), "SData.json") << "no temporary file left";
}

TEST_F(GameSaverTest, RecordIsLoadedOnceAndChangesStayInMemory) {
  PutSaveFile(R"({"Level":1,"PassThrough":2})");
  SaveGame& save = GameSaver::Save();
  save.PassThrough += 1;
  // With the file gone, a second load would show twice: the count would fall back to 0 and a fresh
  // file would appear.
  fs::remove(SavePath());

  // The same address, so references taken earlier keep seeing the live record.
  EXPECT_EQ(&GameSaver::Save(), &save);
  EXPECT_EQ(GameSaver::Save().PassThrough, 3);
  EXPECT_FALSE(fs::exists(SavePath())) << "a later access must not touch the file";
}

TEST_F(GameSaverTest, ChangesAreNotWrittenWithoutSaveChanged) {
  PutSaveFile(R"({"Level":1,"PassThrough":2})");
  GameSaver::Save().PassThrough = 7;
  GameSaver::ResetForTesting();  // the next launch
  EXPECT_EQ(GameSaver::Save().PassThrough, 2);
}

TEST_F(GameSaverTest, SaveChangedWritesCurrentValuesBetweenItsHooks) {
  GameSaver::Save().Level = 3;
  GameSaver::Save().PassThrough = 5;
  std::vector<std::string> seen;
  // Each hook reads the file rather than the record, which shows on which side of the write it
  // ran: first the fresh record made by the opening access, then the new values.
  GameSaver::OnBeforeSave() = [&] { seen.push_back("before " + SaveFile().value_or("none")); };
  GameSaver::OnSaved() = [&] { seen.push_back("after " + SaveFile().value_or("none")); };

  GameSaver::SaveChanged();

  const std::vector<std::string> expected = {std::string("before ") + kFreshRecord,
                                             R"(after {"Level":3,"PassThrough":5})"};
  EXPECT_EQ(seen, expected);
}

TEST_F(GameSaverTest, WritingTheFreshRecordSkipsTheHooks) {
  int calls = 0;
  // Set before the first access, since that is when the fresh record gets written.
  GameSaver::OnBeforeSave() = [&] { ++calls; };
  GameSaver::OnSaved() = [&] { ++calls; };
  GameSaver::Save();
  EXPECT_EQ(SaveFile(), kFreshRecord);
  EXPECT_EQ(calls, 0);
}

// No record is in memory yet, so there is nothing to write but an empty file. Loading treats such
// a file as a fresh start, not as a fault.
TEST_F(GameSaverTest, SaveChangedBeforeAnyAccessWritesAnEmptyFile) {
  GameSaver::SaveChanged();
  EXPECT_EQ(SaveFile(), "");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GameSaverTest, SavesDeletedEmptiesTheFileAndTheNextAccessStartsAfresh) {
  EXPECT_FALSE(GameSaverBase::OnSavesDeleted()) << "set on first use, not before";
  // The first Save below must install the store's own handler over this one, or the call further
  // down would fail the test.
  GameSaverBase::OnSavesDeleted() = [] { FAIL() << "an earlier handler must be replaced"; };
  GameSaver::Save().PassThrough = 6;
  GameSaver::SaveChanged();
  ASSERT_TRUE(GameSaverBase::OnSavesDeleted());

  // The first pair of brackets fetches the handler, the second runs it.
  GameSaverBase::OnSavesDeleted()();
  EXPECT_EQ(SaveFile(), "");

  // The handler must drop the record in memory as well as empty the file, or PassThrough would
  // still read 6.
  const SaveGame& save = GameSaver::Save();
  EXPECT_EQ(save.Level, 0);
  EXPECT_EQ(save.PassThrough, 0);
  EXPECT_EQ(SaveFile(), kFreshRecord);
}

TEST_F(GameSaverTest, UnwritableDirectoryLogsOnceAndTheGameGoesOn) {
  // A file where the save directory belongs: it can be neither read from nor created.
  std::ofstream((root_ / "Prog").string()) << "in the way";
  int saved = 0;
  GameSaver::OnSaved() = [&] { ++saved; };

  // A pointer, because a reference could not be bound inside ASSERT_NO_THROW and used after it.
  SaveGame* save = nullptr;
  ASSERT_NO_THROW(save = &GameSaver::Save());
  EXPECT_EQ(save->Level, 0);
  // Loading and writing the fresh record are both blocked, yet the first access reports a single
  // line.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(SavePath()), std::string::npos) << errors_[0];

  save->PassThrough = 1;
  ASSERT_NO_THROW(GameSaver::SaveChanged());
  // The failed SaveChanged adds the second line, and OnSaved must stay silent because it stands
  // for a completed write.
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_EQ(saved, 0) << "nothing reached the disk";
  EXPECT_EQ(GameSaver::Save().PassThrough, 1) << "the record lives on in memory";
}

TEST_F(GameSaverTest, DirectoryInPlaceOfTheSaveFileIsReportedNotThrown) {
  // Creates a directory that is itself named SData.json, so the path exists but cannot be read or
  // replaced as a file.
  fs::create_directories(SavePath());
  ASSERT_NO_THROW(GameSaver::Save());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(SavePath()), std::string::npos) << errors_[0];
  EXPECT_TRUE(fs::is_directory(SavePath()));
  // A second failed write must neither throw nor remove the directory to make room; it adds one
  // more error line.
  ASSERT_NO_THROW(GameSaver::SaveChanged());
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_TRUE(fs::is_directory(SavePath())) << "what is not ours is left alone";
}

}  // namespace
