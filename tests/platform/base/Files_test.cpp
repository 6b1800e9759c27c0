/*
 * Tests the platform's file helpers against a real file system. Most tests run in a fresh
 * temporary directory that the fixture makes and removes, and list that directory afterwards to
 * see what a call left behind. The central rule is that an atomic write either replaces the whole
 * target or throws, leaving the old target and no temporary file.
 */
#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using platform::Files;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tf_files_XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so pattern must be a writable
    // buffer and holds the real path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the test reads it. Binary mode keeps "\r\n" as written.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the directory, to catch temporary files left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // The iteration order is unspecified; that does no harm while the tests expect at most one
    // name.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

struct JoinCase {
  std::string base, part, joined;
};

TEST(FilesJoin, PutsOneSeparatorBetweenParts) {
  // An empty base adds no separator, which would otherwise turn a relative name into an absolute
  // path.
  const JoinCase cases[] = {
      {"/data", "Prog", "/data/Prog"},
      {"/data/", "Prog", "/data/Prog"},
      {"/data", "Prog/Sub", "/data/Prog/Sub"},
      {"relative", "SData", "relative/SData"},
      {"", "SData", "SData"},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(Files::Join(c.base, c.part), c.joined) << c.base << " + " << c.part;
  }
}

TEST(FilesPersistentDataPath, HoldsWhatTheAppSets) {
  // The path is state shared beyond this test, so the former value is put back; EXPECT_EQ does not
  // return early, so that happens after a mismatch too.
  const std::string before = Files::PersistentDataPath();
  Files::SetPersistentDataPath("/tmp/toyfactory-saves");
  EXPECT_EQ(Files::PersistentDataPath(), "/tmp/toyfactory-saves");
  Files::SetPersistentDataPath(before);
}

TEST_F(FilesTest, CreateDirectoriesMakesMissingParents) {
  const std::string deep = At("a/b/c");
  EXPECT_FALSE(Files::DirectoryExists(deep));
  Files::CreateDirectories(deep);
  EXPECT_TRUE(Files::DirectoryExists(deep));
  EXPECT_FALSE(Files::FileExists(deep)) << "a directory is not a file";
}

TEST_F(FilesTest, CreateDirectoriesFailsWhereAFileHoldsTheName) {
  Put(At("taken"), "x");
  try {
    Files::CreateDirectories(At("taken"));
    FAIL() << "expected std::runtime_error";
  } catch (const std::runtime_error& e) {
    // The message must name the path, as the caller sees nothing else of what failed.
    EXPECT_NE(std::string(e.what()).find(At("taken")), std::string::npos) << e.what();
  }
}

TEST_F(FilesTest, ReadAllTextGivesTheBytesOrNothing) {
  // A missing file gives nullopt and an empty one an empty string, so a caller can tell them
  // apart.
  EXPECT_EQ(Files::ReadAllText(At("missing.json")), std::nullopt);
  Put(At("crlf.txt"), "a\r\nb\n");
  EXPECT_EQ(Files::ReadAllText(At("crlf.txt")), "a\r\nb\n") << "no newline translation";
  Put(At("empty.txt"), "");
  EXPECT_EQ(Files::ReadAllText(At("empty.txt")), std::string());
}

TEST_F(FilesTest, WriteAllTextAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
  const std::string path = At("SData.json");
  // The old text is longer than the new one, so bytes left over from it would show up in the read.
  Put(path, "{\"Level\":12345,\"PassThrough\":67890}");
  Files::WriteAllTextAtomic(path, "{}");
  EXPECT_EQ(Files::ReadAllText(path), "{}");
  Files::WriteAllTextAtomic(path, "");
  EXPECT_EQ(Files::ReadAllText(path), "");
  EXPECT_EQ(Entries(), std::vector<std::string>{"SData.json"});
}

TEST_F(FilesTest, WriteAllTextAtomicNamesTheFileAndReasonOnFailure) {
  // The temporary's name is built in storage of PATH_MAX bytes: a longer one fails as the
  // system fails it.
  const struct {
    // The cases fail on a missing parent, on one name of 300 bytes where file systems commonly
    // allow 255, and on a whole path longer than PATH_MAX.
    std::string path;
    const char* reason;
  } cases[] = {
      {At("no-such-dir/SData.json"), "No such file or directory"},
      {At(std::string(300, 'n')), "File name too long"},
      {At(std::string(200, 'd') + "/" + std::string(PATH_MAX, 'n')), "File name too long"},
  };
  for (const auto& c : cases) {
    try {
      Files::WriteAllTextAtomic(c.path, "{}");
      ADD_FAILURE() << "expected std::runtime_error for " << c.path.size() << " bytes";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.path), std::string::npos) << what.substr(0, 200);
      EXPECT_NE(what.find(c.reason), std::string::npos) << what.substr(what.size() - 100);
    }
  }
  // None of the failed writes may leave a file or create the missing parent directory.
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FilesTest, DirectoryExistsFollowsLinksAndIsFalseForAnythingElse) {
  fs::create_directory(At("dir"));
  Put(At("file"), "x");
  fs::create_directory_symlink(At("dir"), At("link"));
  // A link whose target does not exist: following it finds nothing, so the answer is false.
  fs::create_symlink(At("gone"), At("dangling"));
  EXPECT_TRUE(Files::DirectoryExists(At("dir")));
  EXPECT_TRUE(Files::DirectoryExists(At("link")));
  EXPECT_FALSE(Files::DirectoryExists(At("file")));
  EXPECT_FALSE(Files::DirectoryExists(At("dangling")));
  EXPECT_FALSE(Files::DirectoryExists(At("missing")));
  EXPECT_FALSE(Files::DirectoryExists(""));
}

TEST_F(FilesTest, FailedRenameKeepsTheOldTargetAndRemovesTheTemporary) {
  // A directory in the file's place cannot be replaced by a file.
  const std::string path = At("SData.json");
  fs::create_directory(path);
  // The throw alone would not show that the old target survived, so the directory is looked at
  // afterwards.
  EXPECT_THROW(Files::WriteAllTextAtomic(path, "{}"), std::runtime_error);
  EXPECT_TRUE(Files::DirectoryExists(path));
  EXPECT_EQ(Entries(), std::vector<std::string>{"SData.json"});
}

}  // namespace
