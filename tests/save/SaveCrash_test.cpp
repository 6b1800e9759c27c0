// The save store under power-cut conditions: a writer process killed at arbitrary points of its
// write loop must never leave a torn file behind.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "save/JsonSaver.h"
#include "save/SaveGame.h"
#include "support/TestSupport.h"

namespace {

using Quorvel::GameSaver::JsonSaver;

constexpr const char* kSaveName = "SaveGame";
constexpr int kKills = 200;

// Each record carries its number twice, so a record mixed from two writes shows.
SaveGame Record(std::int32_t n) {
  return SaveGame{n, n * 7};
}

// The child: writes records first, first + 1, ... until killed, telling the parent through
// `progress` each number before its write starts (n) and after it ends (-n - 1).
[[noreturn]] void WriteUntilKilled(const std::string& dir, std::int32_t first, int progress) {
  for (std::int32_t n = first;; ++n) {
    const std::int32_t started = n;
    if (::write(progress, &started, sizeof started) != sizeof started) ::_exit(2);
    const SaveGame record = Record(n);
    if (!JsonSaver::SaveToJson(&record, dir, kSaveName)) ::_exit(3);
    const std::int32_t done = -n - 1;
    if (::write(progress, &done, sizeof done) != sizeof done) ::_exit(2);
  }
}

struct Progress {
  std::optional<std::int32_t> lastStarted;
  std::optional<std::int32_t> lastDone;
};

Progress Drain(int fd) {
  Progress p;
  std::int32_t message = 0;
  while (::read(fd, &message, sizeof message) == sizeof message) {
    if (message >= 0)
      p.lastStarted = message;
    else
      p.lastDone = -message - 1;
  }
  return p;
}

TEST(SaveStoreCrash, AWriterKilledAtAnyPointLeavesTheOldOrTheNewRecord) {
  testsupport::TempDir dir;
  testsupport::TraceCapture capture;
  const SaveGame seed = Record(0);
  ASSERT_TRUE(JsonSaver::SaveToJson(&seed, dir.String(), kSaveName));

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  std::int32_t onFile = 0;
  int killedMidWrite = 0;
  for (int round = 0; round < kKills; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
      ::close(pipeFds[0]);
      WriteUntilKilled(dir.String(), onFile + 1, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    const Progress progress = Drain(pipeFds[0]);
    ::close(pipeFds[0]);

    const std::optional<SaveGame> read = JsonSaver::LoadJson<SaveGame>(dir.String(), kSaveName);
    ASSERT_TRUE(read.has_value()) << "round " << round << ": the save file reads as none";
    ASSERT_EQ(read->PassThrough, read->Level * 7) << "round " << round << ": a torn record";
    // The old record is the last one completed (or the one before this child); the new one is
    // the one under way when the kill came.
    const std::int32_t old = progress.lastDone.value_or(onFile);
    const bool midWrite = progress.lastStarted && *progress.lastStarted != old;
    if (midWrite) {
      ++killedMidWrite;
      EXPECT_TRUE(read->Level == old || read->Level == *progress.lastStarted)
          << "round " << round << ": read " << read->Level << ", old " << old << ", new "
          << *progress.lastStarted;
    } else {
      EXPECT_EQ(read->Level, old) << "round " << round;
    }
    onFile = read->Level;
  }
  EXPECT_EQ(capture.Lines("error"), std::vector<std::string>{});
  // Where the kills land depends on the machine's load; some must land inside a write, or the
  // test would not be testing much.
  EXPECT_GT(killedMidWrite, 0);
}

}  // namespace
