/*
 * Exercises the file helpers against the real file system: joining paths, reading, creating
 * directories, comparing files and above all writing. Fixture tests work in a temporary directory
 * of their own, which is made before and removed after each. The write tests check the target, the
 * error text and the directory's list of names, since a write that succeeds or fails must leave no
 * temporary behind. The largest one runs two writers against the same table of targets, so that
 * both must treat links, devices, pipes and directories alike.
 */
#include "platform/base/Files.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using platform::Files;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place with a unique suffix, so it needs a writable buffer
    // and `pattern` then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "tf_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string At(const std::string& name) const { return (dir_ / name).string(); }
  static void Put(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // caller goes on.
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the directory, to catch temporary files left behind.
  std::vector<std::string> Entries() const {
    // Directory order is unspecified, so callers compare the whole list only where at most one
    // name is expected.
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
  // A separator is added only after a base that is not empty and does not end in one. With an
  // empty base, "SData" stays relative; a separator there would turn it into "/SData", at the
  // root.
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
  // The path is shared by the whole process, so the old one is put back for the tests that run
  // later.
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
  // A missing file gives nullopt and an empty file an empty string, so callers can tell the two
  // apart.
  EXPECT_EQ(Files::ReadAllText(At("missing.json")), std::nullopt);
  Put(At("crlf.txt"), "a\r\nb\n");
  EXPECT_EQ(Files::ReadAllText(At("crlf.txt")), "a\r\nb\n") << "no newline translation";
  Put(At("empty.txt"), "");
  EXPECT_EQ(Files::ReadAllText(At("empty.txt")), std::string());
}

TEST_F(FilesTest, WriteAllTextAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
  const std::string path = At("SData.json");
  // The old text is longer than the new, so writing over it without truncating would leave a tail
  // that the next check sees.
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
    // The three paths fail for different reasons: a parent that does not exist, one name of 300
    // bytes where Linux file systems commonly allow 255, and a path longer than PATH_MAX as a
    // whole.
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
  // Neither a temporary nor the missing parent directory may have been created along the way.
  EXPECT_TRUE(Entries().empty());
}

TEST_F(FilesTest, DirectoryExistsFollowsLinksAndIsFalseForAnythingElse) {
  fs::create_directory(At("dir"));
  Put(At("file"), "x");
  fs::create_directory_symlink(At("dir"), At("link"));
  // The link itself exists but its target does not, so following it finds no directory.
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
  EXPECT_THROW(Files::WriteAllTextAtomic(path, "{}"), std::runtime_error);
  EXPECT_TRUE(Files::DirectoryExists(path));
  // The directory is still the only entry, so the new text was not left beside it under another
  // name.
  EXPECT_EQ(Entries(), std::vector<std::string>{"SData.json"});
}

struct WriteTargetCase {
  const char* what;
  // Puts something at the path and returns the path to write.
  std::function<std::string(const fs::path& dir)> place;
  // What the writer says, or "" when the write goes through.
  std::string refusal;
  // What must hold after the write, whichever writer wrote.
  std::function<void(const fs::path& dir, const std::string& path)> holds;
};

// Uses lstat, so a symbolic link is reported as a link and not as what it points to. S_IFMT masks
// off the permission bits before the comparison; a path that does not exist is of no kind and
// gives false.
bool IsKind(const std::string& path, mode_t kind) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// Every file the game writes (a save, a screenshot, a chart, a recording) meets what is at its
// path the same way: a regular file is replaced, a link's file is written and the link kept, a
// pipe or a character device is written through and stays what it is, and nothing else is
// replaced.
TEST_F(FilesTest, EveryWriterReplacesOnlyARegularFileAndWritesThroughOrRefusesTheRest) {
  const WriteTargetCase cases[] = {
      {"a regular file",
       [](const fs::path& t) {
         std::ofstream(t / "file") << "old text, longer than the new";
         return (t / "file").string();
       },
       "",
       [](const fs::path&, const std::string& path) {
         EXPECT_EQ(Files::ReadAllText(path), "new");
       }},
      {"a link to a regular file",
       [](const fs::path& t) {
         std::ofstream(t / "target") << "old";
         // A relative target is resolved from the link's own directory, whatever the working
         // directory of the test is.
         fs::create_symlink("target", (t / "link").string());
         return (t / "link").string();
       },
       "",
       [](const fs::path& t, const std::string& path) {
         EXPECT_TRUE(IsKind(path, S_IFLNK));
         EXPECT_EQ(Files::ReadAllText((t / "target").string()), "new");
       }},
      {"a dangling link",
       [](const fs::path& t) {
         // Nothing named "made" exists yet: the write has to create it through the link.
         fs::create_symlink("made", (t / "link").string());
         return (t / "link").string();
       },
       "",
       [](const fs::path& t, const std::string& path) {
         EXPECT_TRUE(IsKind(path, S_IFLNK));
         EXPECT_EQ(Files::ReadAllText((t / "made").string()), "new");
       }},
      {"a character device", [](const fs::path&) { return std::string("/dev/null"); }, "",
       [](const fs::path&, const std::string& path) { EXPECT_TRUE(IsKind(path, S_IFCHR)); }},
      {"a full device", [](const fs::path&) { return std::string("/dev/full"); },
       "No space left on device",
       [](const fs::path&, const std::string& path) { EXPECT_TRUE(IsKind(path, S_IFCHR)); }},
      {"a pipe that no process reads",
       [](const fs::path& t) {
         // A plain blocking open for writing waits until some process opens the pipe to read. None
         // does here, so a writer that opened it that way would hang the test instead of refusing.
         EXPECT_EQ(::mkfifo((t / "pipe").string().c_str(), 0600), 0);
         return (t / "pipe").string();
       },
       "it is a pipe that no process reads",
       [](const fs::path&, const std::string& path) { EXPECT_TRUE(IsKind(path, S_IFIFO)); }},
      {"a directory",
       [](const fs::path& t) {
         fs::create_directory((t / "dir").string());
         return (t / "dir").string();
       },
       "it is a directory, which is not replaced",
       [](const fs::path&, const std::string& path) { EXPECT_TRUE(IsKind(path, S_IFDIR)); }},
  };
  using Writer = std::function<void(const std::string& path)>;
  const std::pair<const char*, Writer> writers[] = {
      {"whole", [](const std::string& path) { Files::WriteAllTextAtomic(path, "new"); }},
      {"streamed",
       [](const std::string& path) {
         // OutputFile reports a failed write by its return value and Error(), which is turned into
         // an exception here so that the loop below handles both writers alike. The object is
         // destroyed as the lambda returns, before `holds` looks at the result.
         platform::OutputFile out(path);
         if (!out.Write("new")) throw std::runtime_error(out.Error());
       }},
  };
  for (const auto& [writer, write] : writers) {
    for (const WriteTargetCase& c : cases) {
      SCOPED_TRACE(std::string(writer) + ": " + c.what);
      // Each pair of writer and case gets an empty directory, so nothing placed by the one before
      // can be met again. GoogleTest's own TearDown then removes the last one.
      TearDown();
      SetUp();
      const std::string path = c.place(dir_);
      // Stays empty when the writer does not throw, which is what a case with no refusal requires.
      std::string said;
      try {
        write(path);
      } catch (const std::runtime_error& e) {
        said = e.what();
      }
      if (c.refusal.empty())
        EXPECT_EQ(said, "");
      else
        EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
      c.holds(dir_, path);
      // Links and their targets are expected here, so names are searched for ".tmp" rather than
      // compared with a fixed list.
      for (const std::string& name : Entries())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " left behind";
    }
  }
}

// Not a fixture test, so it makes and removes its own directory.
TEST(FilesSameFile, ComparesFilesNotSpellings) {
  const fs::path dir = fs::temp_directory_path();
  std::string pattern = (dir / "tf_same_XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  std::ofstream(root / "in.txt") << "3 quit\n";
  std::ofstream(root / "other.txt") << "3 quit\n";
  fs::create_symlink("in.txt", root / "link.txt");
  // A hard link is a second name for the same inode, with no link to follow, so comparing resolved
  // paths would not find the two equal.
  fs::create_hard_link(root / "in.txt", root / "hard.txt");
  const std::string in = (root / "in.txt").string();
  // The extra "." makes the two spellings differ while both lead to the same file.
  EXPECT_TRUE(Files::SameFile(in, (root / "." / "in.txt").string()));
  EXPECT_TRUE(Files::SameFile(in, (root / "link.txt").string()));
  EXPECT_TRUE(Files::SameFile(in, (root / "hard.txt").string()));
  EXPECT_FALSE(Files::SameFile(in, (root / "other.txt").string())) << "same text, another file";
  EXPECT_FALSE(Files::SameFile(in, (root / "missing.txt").string()));
  fs::remove_all(root);
}

}  // namespace
