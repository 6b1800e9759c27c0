#include "app/WindowModule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// What Backends() said, or "" when it loaded.
std::string LoadError(app::WindowModule& module) {
  try {
    module.Backends();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

struct UnloadableCase {
  const char* name;
  // The module's directory and file name, made for the case in `dir`.
  std::function<std::pair<fs::path, std::string>(const TempDir& dir)> place;
  // What the line says beside the file's name.
  std::string reason;
};

void PrintTo(const UnloadableCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowModuleUnloadable : public testing::TestWithParam<UnloadableCase> {};

TEST_P(WindowModuleUnloadable, IsOneLineNamingTheFileAndTheLoadersReason) {
  TempDir dir;
  const auto [directory, fileName] = GetParam().place(dir);
  app::WindowModule module(fileName, directory);
  const std::string error = LoadError(module);
  EXPECT_NE(error.find((directory / fileName).string() + ": "), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // Nothing is kept of a failed load: the next use tries again.
  EXPECT_EQ(LoadError(module), error);
}

// A shared object that is surely there and has no entry: the C++ library this test runs on.
std::pair<fs::path, std::string> CxxLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&std::terminate), &info) == 0 || !info.dli_fname)
    throw std::runtime_error("the C++ library is not a shared object here");
  const fs::path file = info.dli_fname;
  return {file.parent_path(), file.filename().string()};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowModuleUnloadable,
    testing::Values(
        UnloadableCase{"missing",
                       [](const TempDir& dir) {
                         return std::pair{dir.Path(), std::string("toyfactory-window.so")};
                       },
                       "No such file or directory"},
        UnloadableCase{"not a shared object",
                       [](const TempDir& dir) {
                         dir.Write("toyfactory-window.so", std::string(200, '#'));
                         return std::pair{dir.Path(), std::string("toyfactory-window.so")};
                       },
                       "invalid ELF header"},
        UnloadableCase{"without the entry", [](const TempDir&) { return CxxLibrary(); },
                       "has no tf_window_module"},
        // The loader would map it and fault on the first page past its end.
        UnloadableCase{"a shared object cut short",
                       [](const TempDir& dir) {
                         const auto [libraryDir, library] = CxxLibrary();
                         const fs::path copy = dir.Path() / "toyfactory-window.so";
                         fs::copy_file(libraryDir / library, copy);
                         fs::resize_file(copy, fs::file_size(copy) / 2);
                         return std::pair{dir.Path(), std::string("toyfactory-window.so")};
                       },
                       "it is cut short"},
        UnloadableCase{"a pipe",
                       [](const TempDir& dir) {
                         const fs::path pipe = dir.Path() / "toyfactory-window.so";
                         if (::mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
                         return std::pair{dir.Path(), std::string("toyfactory-window.so")};
                       },
                       "it is a pipe"},
        UnloadableCase{"a directory",
                       [](const TempDir& dir) {
                         fs::create_directories(dir.Path() / "toyfactory-window.so");
                         return std::pair{dir.Path(), std::string("toyfactory-window.so")};
                       },
                       "it is a directory"},
        UnloadableCase{"of another version",
                       [](const TempDir&) {
                         const fs::path file = TF_OTHER_VERSION_MODULE;
                         return std::pair{file.parent_path(), file.filename().string()};
                       },
                       "its table is of version " + std::to_string(TF_WINDOW_BACKENDS_VERSION + 1) +
                           ", not " + std::to_string(TF_WINDOW_BACKENDS_VERSION) + ": rebuild it"}),
    testsupport::NamedBy<&UnloadableCase::name>());

// The loader's own report of every library a run loads and looks up.
testsupport::ProcessResult RunReportingLibraries(std::vector<std::string> args) {
  std::vector<std::string> argv{"env", "LD_DEBUG=libs", TF_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::RunProgram(argv);
}

struct HeadlessRun {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const HeadlessRun& c, std::ostream* os) {
  *os << c.name;
}

class WindowModuleHeadless : public testing::TestWithParam<HeadlessRun> {};

// A run without a window never pays for loading the window, GL and audio libraries.
TEST_P(WindowModuleHeadless, LoadsNoWindowGlOrAudioLibrary) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}])");
  TempDir saves;
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    if (a == "DATA") a = data.Path();
    if (a == "SAVES") a = saves.String();
    if (a == "SHIPPED") a = std::string(TF_SOURCE_DIR) + "/data";
    if (a == "CHART") a = (saves.Path() / "simulation.svg").string();
  }
  const testsupport::ProcessResult run = RunReportingLibraries(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The report is there at all: the C++ library is always loaded.
  ASSERT_NE(run.err.find("libstdc++"), std::string::npos) << run.err;
  for (const char* library : {"toyfactory-window", "libglfw", "libGL", "libEGL", "libopenal",
                              "libX11", "libxcb", "libasound", "libsndio", "libstb"})
    EXPECT_EQ(run.err.find(library), std::string::npos) << library << " loaded:\n" << run.err;
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowModuleHeadless,
                         testing::Values(HeadlessRun{"headless frames",
                                                     {"--headless", "--frames", "3", "--data",
                                                      "DATA", "--save-dir", "SAVES"}},
                                         HeadlessRun{"check", {"--check", "--data", "DATA"}},
                                         HeadlessRun{
                                             "simulate",
                                             {"--simulate", "1", "--scene", "Drill1", "--jobs", "1",
                                              "--data", "SHIPPED", "--chart", "CHART"}}),
                         testsupport::NamedBy<&HeadlessRun::name>());

// The binary looks for its module in its own directory alone: a copy of it elsewhere finds none,
// and its window runs say so in one line and end, while its headless runs play on.
TEST(WindowModuleBinary, ACopyWithoutItsModuleFailsItsWindowRunsAndStillRunsHeadless) {
  const fs::path binary = TF_BINARY;
  if (!fs::exists(binary.parent_path() / "toyfactory-window.so"))
    GTEST_SKIP() << "a build without the window back ends";
  TempDir dir;
  const fs::path copy = dir.Path() / "toyfactory";
  fs::copy_file(binary, copy);
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}])");
  TempDir saves;
  const std::vector<std::string> run{copy.string(), "--frames",   "3",           "--data",
                                     data.Path(),   "--save-dir", saves.String()};
  const testsupport::ProcessResult window = testsupport::RunProgram(run);
  const std::string module = (dir.Path() / "toyfactory-window.so").string();
  EXPECT_EQ(window.exitCode, 1);
  EXPECT_EQ(window.err, "toyfactory: cannot load the window module " + module + ": " + module +
                            ": cannot open shared object file: No such file or directory\n");
  std::vector<std::string> headless = run;
  headless.push_back("--headless");
  const testsupport::ProcessResult played = testsupport::RunProgram(headless);
  EXPECT_EQ(played.exitCode, 0) << played.err;
}

// The names a file defines for dynamic linking, without their versions.
std::set<std::string> DynamicSymbols(const std::string& file) {
  const testsupport::ProcessResult run =
      testsupport::RunProgram({"nm", "-D", "--defined-only", "--format=posix", file});
  EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
  std::set<std::string> names;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    names.insert(name.substr(0, name.find('@')));
  }
  return names;
}

// Every shared library the binary loads, by path, as the loader lists them.
std::vector<std::string> LoadedLibraries(const std::string& binary) {
  const testsupport::ProcessResult run =
      testsupport::RunProgram({"env", "LD_TRACE_LOADED_OBJECTS=1", binary});
  std::vector<std::string> paths;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find("=> /");
    if (arrow != std::string::npos)
      paths.push_back(line.substr(arrow + 3, line.find(' ', arrow + 3) - arrow - 3));
  }
  return paths;
}

// The window module calls nothing in the binary, so the binary offers none of its own code for
// dynamic linking: only the allocation functions it replaces for the libraries, and the
// libraries' own data and tables it holds copies of.
TEST(WindowModuleBinary, ExportsNoSymbolOfItsOwnButTheAllocationFunctions) {
  std::set<std::string> libraries;
  for (const std::string& path : LoadedLibraries(TF_BINARY)) libraries.merge(DynamicSymbols(path));
  ASSERT_FALSE(libraries.empty()) << "the loader listed no library of " << TF_BINARY;
  for (const std::string& name : DynamicSymbols(TF_BINARY)) {
    const bool allocation = name.starts_with("_Znw");
    EXPECT_TRUE(allocation || libraries.contains(name)) << name << " is exported";
  }
}

}  // namespace
