// The soak run (tools/soak.sh) as part of the sanitizer suite: the autoplayer plays every level
// for 100,000 frames with no error line, no leak, and live objects and memory flat.

#include <stdio.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(Soak, AutoplayForAHundredThousandFramesStaysCleanWithFlatObjectsAndMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // Both paths are fixed at build time.
  const std::string command =
      std::string("bash '") + TF_SOURCE_DIR + "/tools/soak.sh' 100000 '" + TF_BINARY + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> chunk{};
  while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
    output.append(chunk.data(), n);
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
#else
  GTEST_SKIP() << "the soak runs in the sanitizer suite (./test asan) or as tools/soak.sh";
#endif
}

}  // namespace
