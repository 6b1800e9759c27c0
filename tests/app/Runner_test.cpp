#include "app/Runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::RunToyfactory;
using testsupport::TempDir;

namespace {

struct File {
  std::string path;
  std::string text;
};

struct BadDataCase {
  const char* name;
  std::vector<File> files;
  // What the message must hold: the file, the JSON path, and the offending key, type or value.
  std::string file, path, quoted;
};

const std::string kButtonOn = R"([{"name": "A", "components": [{"type": "ConsolePrinter"},
    {"type": "Button", "onClick": [)";

std::string Scene(const std::string& objects) {
  return "{\"objects\": " + objects + "}";
}
std::string Calls(const std::string& call) {
  return Scene(kButtonOn + call + "]}]}]");
}

TEST(RunnerBadData, EachBrokenDataDirectoryExitsThreeNamingFilePathAndTheOffendingText) {
  const BadDataCase cases[] = {
      {"unknown component type",
       {{"scenes/Boot.json", Scene(R"([{"name": "A", "components": [{"type": "Nope"}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/type",
       "\"Nope\""},
      {"unknown component type in a template",
       {{"templates/Crate.json",
         R"({"object": {"name": "Crate", "components": [{"type": "Nope"}]}})"}},
       "templates/Crate.json",
       "/object/components/0/type",
       "\"Nope\""},
      {"unknown asset type",
       {{"assets/Things.json", R"({"Thing": {"type": "Gizmo"}})"}},
       "assets/Things.json",
       "/Thing/type",
       "\"Gizmo\""},
      {"unknown field",
       {{"scenes/Boot.json",
         Scene(R"([{"name": "A", "components": [{"type": "Text", "colour": [1, 0, 0]}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/colour",
       "\"colour\""},
      {"unknown object key",
       {{"scenes/Boot.json", Scene(R"([{"name": "A", "children": [{"name": "B", "size": 2}]}])")}},
       "scenes/Boot.json",
       "/objects/0/children/0/size",
       "\"size\""},
      {"wrong value kind",
       {{"scenes/Boot.json",
         Scene(R"([{"name": "A", "components": [{"type": "Text", "size": "big"}]}])")}},
       "scenes/Boot.json",
       "/objects/0/components/0/size",
       "\"big\""},
      {"wrong value kind in an asset",
       {{"assets/Looks.json", R"({"Red": {"type": "Material", "color": "red"}})"}},
       "assets/Looks.json",
       "/Red/color",
       "\"red\""},
      {"missing asset",
       {{"scenes/Boot.json", Calls(R"({"asset": "Ghost", "call": "Raise"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/asset",
       "\"Ghost\""},
      {"missing object path",
       {{"scenes/Boot.json", Calls(R"({"object": "Nowhere", "call": "SetActive", "arg": false})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/object",
       "\"Nowhere\""},
      {"missing component on the object",
       {{"scenes/Boot.json", Calls(R"({"object": "A", "component": "Text", "call": "SetText"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/component",
       "Text"},
      {"unknown operation",
       {{"scenes/Boot.json", Calls(R"({"object": "A", "call": "Explode"})")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/call",
       "\"Explode\""},
      {"wrong overload",
       {{"scenes/Boot.json",
         Calls(R"j({"object": "A", "component": "ConsolePrinter", "call": "Print(bool)"})j")}},
       "scenes/Boot.json",
       "/objects/0/components/1/onClick/0/call",
       "\"Print(bool)\""},
      {"bad JSON",
       {{"scenes/Boot.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
       "scenes/Boot.json",
       "/",
       "line 2, column 16"},
      {"duplicate asset name",
       {{"assets/a.json", R"({"Dup": {"type": "VoidEvent"}})"},
        {"assets/b.json", R"({"Dup": {"type": "VoidEvent"}})"}},
       "assets/b.json",
       "/Dup",
       "\"Dup\""},
      {"bad service delay",
       {{"game.json", R"({"boot": "Boot", "services": {"publisherInitDelay": "soon"}})"}},
       "game.json",
       "/services/publisherInitDelay",
       "\"soon\""},
      {"missing boot scene",
       {{"game.json", R"({"boot": "Start"})"}},
       "game.json",
       "/boot",
       "\"Start\""},
  };
  for (const BadDataCase& c : cases) {
    DataDir data;
    data.Scene("Boot", R"([{"name": "A"}])");
    for (const File& f : c.files) data.Raw(f.path, f.text);
    TempDir saves;
    const auto run = RunToyfactory(
        {"--headless", "--data", data.Path(), "--frames", "1", "--save-dir", saves.String()});
    EXPECT_EQ(run.exitCode, 3) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(data.FileAt(c.file) + ": " + c.path), std::string::npos)
        << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.quoted), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << c.name << ": " << run.err;
  }
}

struct InputCase {
  const char* name;
  std::string script;
  std::string message;  // after "<file>:"
};

TEST(RunnerInputFile, FaultyInputLinesExitTwoNamingTheFileAndLine) {
  const InputCase cases[] = {
      {"down of a pointer already down", "1 down\n2 down 0.5 0.5 0\n",
       "2: pointer 0 is already down"},
      {"up of a pointer not down", "1 down 0.5 0.5 1\n2 up\n", "2: pointer 0 is not down"},
      {"bad frame", "x down\n", "1: a line starts with a frame number"},
      {"unknown event", "# fingers\n\n3 jump\n", "3: unknown event \"jump\""},
      {"frames going back", "5 down\n4 up\n", "2: frames must not go backwards"},
  };
  DataDir data;
  data.Scene("Boot", "[]");
  for (const InputCase& c : cases) {
    TempDir dir;
    const std::string input = dir.Write("input.txt", c.script);
    const auto run = RunToyfactory({"--headless", "--data", data.Path(), "--frames", "5", "--input",
                                    input, "--save-dir", dir.String()});
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(input + ":" + c.message), std::string::npos)
        << c.name << ": " << run.err;
  }
}

TEST(RunnerExitCodes, GoodRunIsZeroAndBadCommandLinesAreTwo) {
  DataDir data;
  data.Scene("Boot", "[]");
  TempDir saves;
  const std::vector<std::string> base{"--headless", "--data", data.Path(), "--save-dir",
                                      saves.String()};
  auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = base;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunToyfactory(args);
  };
  const auto good = with({"--frames", "2", "--trace"});
  EXPECT_EQ(good.exitCode, 0) << good.err;
  EXPECT_EQ(good.out, "0 scene load Boot\n");
  EXPECT_EQ(with({"--scene", "Nowhere", "--frames", "1"}).exitCode, 2);
  EXPECT_EQ(with({"--frames", "many"}).exitCode, 2);
  EXPECT_EQ(with({"--input", (saves.Path() / "missing.txt").string()}).exitCode, 2);
  EXPECT_EQ(with({"--wat"}).exitCode, 2);
}

// The figures are the benchmarks' business; here only that the line carries every one, and that
// the steady frames are counted (a scene whose frames allocate nothing after its first second).
TEST(RunnerStats, StatsLineNamesEveryFigure) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "ConsolePrinter"}]}])");
  TempDir saves;
  const auto run = RunToyfactory({"--headless", "--data", data.Path(), "--save-dir", saves.String(),
                                  "--frames", "180", "--stats"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* figure :
       {"stats: frames 180, frames per second ", ", peak live objects 1, peak resident memory ",
        " MB, start to first frame ", " ms, engine frame median ",
        " us, allocations per steady "
        "frame "})
    EXPECT_NE(run.err.find(figure), std::string::npos) << figure << " in " << run.err;
  const bool counted =
      run.err.find("allocations per steady frame 0 (most in one frame 0)") != std::string::npos;
  const bool uncounted = run.err.find("not counted") != std::string::npos;
  EXPECT_TRUE(counted || uncounted) << run.err;
}

}  // namespace

namespace {

// A host driving the run itself (the page's frame callback) gets the same frames and the same
// trace as Run, and is told each start-up step as it is done.
TEST(RunnerSteps, BeginStepEndGiveRunsTraceAndReportEachStartupStep) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "ConsolePrinter"}]}])");
  TempDir saves;
  const std::vector<std::string> args{"--headless", "--trace",   "--frames",   "3",
                                      "--data",     data.Path(), "--save-dir", saves.String()};
  std::ostringstream out, err;
  std::vector<std::string> steps;
  app::Runner runner(out, err);
  runner.OnStartupStep([&steps](const char* step) { steps.push_back(step); });
  ASSERT_FALSE(runner.Begin(args).has_value()) << err.str();
  int frames = 0;
  while (runner.Step()) ++frames;
  EXPECT_EQ(runner.End(), 0);
  EXPECT_EQ(frames + 1, 3);
  EXPECT_EQ(runner.Frame(), 3);
  EXPECT_EQ(steps, (std::vector<std::string>{"data loaded", "data checked", "started"}));
  std::ostringstream whole, wholeErr;
  EXPECT_EQ(app::Run(args, whole, wholeErr), 0);
  EXPECT_EQ(out.str(), whole.str());
}

}  // namespace
