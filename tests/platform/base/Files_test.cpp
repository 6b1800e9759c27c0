#include "platform/base/Files.h"

#include <gtest/gtest.h>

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
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the directory, to catch temporary files left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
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
    EXPECT_NE(std::string(e.what()).find(At("taken")), std::string::npos) << e.what();
  }
}

TEST_F(FilesTest, ReadAllTextGivesTheBytesOrNothing) {
  EXPECT_EQ(Files::ReadAllText(At("missing.json")), std::nullopt);
  Put(At("crlf.txt"), "a\r\nb\n");
  EXPECT_EQ(Files::ReadAllText(At("crlf.txt")), "a\r\nb\n") << "no newline translation";
  Put(At("empty.txt"), "");
  EXPECT_EQ(Files::ReadAllText(At("empty.txt")), std::string());
}

TEST_F(FilesTest, WriteAllTextAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
  const std::string path = At("SData.json");
  Put(path, "{\"Level\":12345,\"PassThrough\":67890}");
  Files::WriteAllTextAtomic(path, "{}");
  EXPECT_EQ(Files::ReadAllText(path), "{}");
  Files::WriteAllTextAtomic(path, "");
  EXPECT_EQ(Files::ReadAllText(path), "");
  EXPECT_EQ(Entries(), std::vector<std::string>{"SData.json"});
}

TEST_F(FilesTest, WriteAllTextAtomicNamesTheFileAndReasonOnFailure) {
  const std::string path = At("no-such-dir/SData.json");
  try {
    Files::WriteAllTextAtomic(path, "{}");
    FAIL() << "expected std::runtime_error";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
  }
}

TEST_F(FilesTest, FailedRenameKeepsTheOldTargetAndRemovesTheTemporary) {
  // A directory in the file's place cannot be replaced by a file.
  const std::string path = At("SData.json");
  fs::create_directory(path);
  EXPECT_THROW(Files::WriteAllTextAtomic(path, "{}"), std::runtime_error);
  EXPECT_TRUE(Files::DirectoryExists(path));
  EXPECT_EQ(Entries(), std::vector<std::string>{"SData.json"});
}

}  // namespace
