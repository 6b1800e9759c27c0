// Runs the real binary headless on each case directory under tests/scenarios/ and checks its
// trace; see tests/scenarios/README.md for what a case holds.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCasesDir = fs::path(TF_TESTS_DIR) / "scenarios";

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of a case file, without blank lines and `#` comments.
std::vector<std::string> CaseLines(const fs::path& path) {
  std::vector<std::string> out;
  if (auto text = ReadFile(path))
    for (auto& line : SplitLines(*text))
      if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

// The `args` file: words separated by white space, no quoting.
std::vector<std::string> CaseArgs(const fs::path& path) {
  std::vector<std::string> words;
  for (const auto& line : CaseLines(path)) {
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// Every directory with an expect.txt, by name.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kCasesDir, ec))
    if (entry.is_directory() && fs::exists(entry.path() / "expect.txt"))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Matches(const std::string& pattern, const std::string& line) {
  if (pattern.find('*') == std::string::npos) return pattern == line;
  return ::fnmatch(pattern.c_str(), line.c_str(), 0) == 0;
}

std::string Numbered(const std::vector<std::string>& lines) {
  std::string out;
  const std::size_t shown = std::min<std::size_t>(lines.size(), 400);
  for (std::size_t i = 0; i < shown; ++i) out += "\n  " + lines[i];
  if (shown < lines.size()) out += "\n  ... " + std::to_string(lines.size() - shown) + " more";
  return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

// Runs one launch of a case directory on the save directory and checks what it holds.
void RunLaunch(const fs::path& dir, const fs::path& defaultData, const testsupport::TempDir& save) {
  const fs::path data = fs::exists(dir / "data") ? dir / "data" : defaultData;
  std::vector<std::string> args{"--headless",  "--trace", "--save-dir",
                                save.String(), "--data",  data.string()};
  if (fs::exists(dir / "input.txt")) {
    args.push_back("--input");
    args.push_back((dir / "input.txt").string());
  }
  for (auto& word : CaseArgs(dir / "args")) args.push_back(word);

  const testsupport::ProcessResult run = testsupport::RunToyfactory(args);
  const std::vector<std::string> trace = SplitLines(run.out);
  const std::string context = "\nstderr:\n" + run.err + "\ntrace:" + Numbered(trace);

  int expectedExit = 0;
  if (auto text = ReadFile(dir / "exit.txt")) expectedExit = std::stoi(*text);
  EXPECT_EQ(run.exitCode, expectedExit) << context;

  // expect.txt: a subsequence of the trace, each line matched exactly.
  std::vector<bool> matched(trace.size(), false);
  std::size_t at = 0;
  for (const auto& wanted : CaseLines(dir / "expect.txt")) {
    const std::size_t from = at;
    while (at < trace.size() && trace[at] != wanted) ++at;
    if (at == trace.size()) {
      ADD_FAILURE() << "expected line missing, or out of order: \"" << wanted << "\"\n"
                    << "searched from trace line " << from + 1 << context;
      return;
    }
    matched[at++] = true;
  }

  // absent.txt: no line other than the expected ones may match (a `*` is a wildcard).
  for (const auto& pattern : CaseLines(dir / "absent.txt"))
    for (std::size_t i = 0; i < trace.size(); ++i)
      if (!matched[i] && Matches(pattern, trace[i]))
        ADD_FAILURE() << "line " << i + 1 << " \"" << trace[i] << "\" matches the absent \""
                      << pattern << "\"" << context;

  // files/: each file must exist below the save directory with exactly this content.
  const fs::path files = dir / "files";
  if (fs::exists(files)) {
    for (const auto& entry : fs::recursive_directory_iterator(files)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), files);
      const auto actual = ReadFile(save.Path() / relative);
      const auto wanted = ReadFile(entry.path());
      if (!actual)
        ADD_FAILURE() << relative << " was not written" << context;
      else
        EXPECT_EQ(*actual, *wanted) << relative << " in the save directory";
    }
  }
}

TEST_P(Scenario, TraceHoldsItsExpectedLines) {
  const fs::path dir = kCasesDir / GetParam();
  const testsupport::TempDir save;
  const fs::path data = fs::exists(dir / "data") ? dir / "data" : fs::path(TF_SOURCE_DIR) / "data";
  RunLaunch(dir, data, save);
  // then/: a second launch on the same save directory, with the first one's data by default.
  if (!HasFailure() && fs::exists(dir / "then" / "expect.txt")) {
    SCOPED_TRACE("second launch (then/)");
    RunLaunch(dir / "then", data, save);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Scenario, ::testing::ValuesIn(CaseNames()),
                         [](const auto& c) { return testsupport::CaseName(c.param); });
// An empty list is reported by the test below, with the folder it searched, rather than by
// gtest's own check.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Scenario);

// Without a case the parameterised suite runs nothing and would pass.
TEST(ScenarioSuite, FindsItsCases) {
  EXPECT_FALSE(CaseNames().empty()) << "no case directory with an expect.txt in " << kCasesDir;
}

}  // namespace
