#include "app/Runner.h"
#include "app/Wiring.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Files.h"
#include "platform/base/Random.h"

#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::RunToyfactory;
using testsupport::RunToyfactoryUnderFilePermissions;
using testsupport::TempDir;

namespace {

// The game's wiring with no module to load and `openWindow` for its window back end (none when
// empty).
app::Wiring WiringWithWindow(decltype(app::Wiring::openWindow) openWindow) {
  app::Wiring wiring = app::GameWiring();
  wiring.loadBackends = nullptr;
  wiring.openWindow = std::move(openWindow);
  return wiring;
}

// The loader's own table of bad data is in tests/platform/data/DataCatalog_test.cpp; a run
// turns its first error into exit code 3 and a line naming the file and the JSON path.
TEST(RunnerBadData, ABrokenDataDirectoryExitsThreeNamingFilePathAndTheOffendingText) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "Nope"}]}])");
  TempDir saves;
  const auto run = RunToyfactory(
      {"--headless", "--data", data.Path(), "--frames", "1", "--save-dir", saves.String()});
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("toyfactory: bad data: " + data.FileAt("scenes/Boot.json") +
                         ": /objects/0/components/0/type"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("\"Nope\""), std::string::npos) << run.err;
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

// A picture needs the window's renderer: a run without a window says so and ends, rather than
// run headless and write nothing.
TEST(RunnerScreenshot, WithoutAWindowEndsTheRunSayingWhyAndWritesNoPicture) {
  DataDir data;
  data.Scene("Boot", "[]");
  TempDir saves;
  const app::Wiring wiring = WiringWithWindow(nullptr);
  const std::string shot = (saves.Path() / "shot.png").string();
  std::ostringstream out, err;
  EXPECT_EQ(app::Run({"--data", data.Path(), "--save-dir", saves.String(), "--frames", "3",
                      "--screenshot", shot + "@2"},
                     wiring, out, err),
            2);
  EXPECT_EQ(err.str(),
            "toyfactory: --screenshot needs a window to draw in (no display, or a build without "
            "window back end); no picture was taken\n");
  EXPECT_FALSE(std::filesystem::exists(shot));
}

// A back end's lines reach the runner's error stream, each led by the message prefix, which the
// back end never writes; so does the reason a window did not open, and the run plays headless.
TEST(RunnerWindow, ABackEndsLinesAndAWindowThatDoesNotOpenGoToTheErrorStreamLedByThePrefix) {
  DataDir data;
  data.Scene("Boot", "[]");
  TempDir saves;
  const app::Wiring wiring = WiringWithWindow(
      [](const platform::DisplayOptions& options) -> std::unique_ptr<platform::Display> {
        options.log("a back end's line");
        throw std::runtime_error("no display server");
      });
  std::ostringstream out, err;
  EXPECT_EQ(app::Run({"--data", data.Path(), "--save-dir", saves.String(), "--frames", "2"}, wiring,
                     out, err),
            0);
  EXPECT_EQ(err.str(),
            "toyfactory: a back end's line\n"
            "toyfactory: no window (no display server); running headless\n");
}

// Counts the times its stream is flushed.
class FlushCounter : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

// A window run's log is followed as it is written (tail -f beside --watch): every line goes out
// whole as it is written. A headless run's trace is read when it ends.
TEST(RunnerLog, AWindowRunFlushesEachLineAndAHeadlessRunItsEnd) {
  const std::string shipped = std::string(TF_SOURCE_DIR) + "/data";
  TempDir saves;
  const app::Wiring wiring = WiringWithWindow(nullptr);
  for (const bool headless : {false, true}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    std::vector<std::string> args{"--data",   shipped, "--save-dir", saves.String(),
                                  "--frames", "30",    "--trace"};
    if (headless) args.push_back("--headless");
    FlushCounter counter;
    std::ostream out(&counter);
    std::ostringstream err;
    ASSERT_EQ(app::Run(args, wiring, out, err), 0) << err.str();
    const std::string text = counter.str();
    const long lines = std::count(text.begin(), text.end(), '\n');
    ASSERT_GT(lines, 1);
    if (headless)
      EXPECT_LT(counter.flushes, lines);
    else
      EXPECT_GE(counter.flushes, lines);
  }
}

// Back ends that do not load end a window run before anything else is done, with their one line
// and the exit code of a start-up failure; a headless run never asks for them.
TEST(RunnerBackends, ThoseThatDoNotLoadEndAWindowRunAndAHeadlessRunNeverLoadsThem) {
  DataDir data;
  data.Scene("Boot", "[]");
  TempDir saves;
  int loads = 0;
  app::Wiring wiring = app::GameWiring();
  wiring.loadBackends = [&loads] {
    ++loads;
    throw std::runtime_error("cannot load the window module /x/m.so: gone");
  };
  const std::vector<std::string> args{"--data",   data.Path(), "--save-dir", saves.String(),
                                      "--frames", "2",         "--trace"};
  std::ostringstream out, err;
  EXPECT_EQ(app::Run(args, wiring, out, err), 1);
  EXPECT_EQ(err.str(), "toyfactory: cannot load the window module /x/m.so: gone\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(loads, 1);
  std::vector<std::string> headless = args;
  headless.push_back("--headless");
  std::ostringstream headlessOut, headlessErr;
  EXPECT_EQ(app::Run(headless, wiring, headlessOut, headlessErr), 0) << headlessErr.str();
  EXPECT_EQ(headlessOut.str(), "0 scene load Boot\n");
  EXPECT_EQ(loads, 1);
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

// A tap: pressed at (0.5, y) on the frame, released on the next.
struct Tap {
  int frame;
  const char* y;
};

// The run's stats line says no steady frame took from the heap; a build without the allocation
// probe (a sanitizer build) skips the test instead, so this is a test's last check.
void ExpectNoSteadyAllocations(const testsupport::ProcessResult& run) {
  if (run.err.find("not counted") != std::string::npos) GTEST_SKIP() << "no probe in this build";
  EXPECT_NE(run.err.find("allocations per steady frame 0 (most in one frame 0)"), std::string::npos)
      << run.err;
}

// 300 headless frames of `data` with --stats, tapped as given.
testsupport::ProcessResult RunTapping(const DataDir& data, const TempDir& dir,
                                      const std::vector<Tap>& taps) {
  std::string input;
  for (const Tap& tap : taps) {
    const std::string at = std::string(" 0.5 ") + tap.y + "\n";
    input += std::to_string(tap.frame) + " down" + at + std::to_string(tap.frame + 1) + " up" + at;
  }
  return RunToyfactory({"--headless", "--data", data.Path(), "--save-dir", dir.String(), "--input",
                        dir.Write("input.txt", input), "--frames", "300", "--stats"});
}

// Play that the engine keeps out of the heap once it has warmed up: pointer taps through the UI
// layout onto buttons, a static collider leaving and re-entering the physics world, a falling
// body landing, particle bursts, a scale tween whose completion call holds a handle, a row laid
// out again, and a random sound (a fresh shuffle each pass, a routine started for its pause).
// Every path runs once in the first second (a level's warm-up, which the count leaves out) and
// then over and over in the steady frames, where any heap allocation fails the test.
TEST(RunnerStats, SteadyFramesOfTapsBodiesBurstsTweensAndSoundsAllocateNothing) {
  DataDir data;
  data.Assets("sounds.json", R"({
    "Low": {"type": "AudioClip", "synth": {"wave": "sine", "freq": 220, "duration": 0.05}},
    "Mid": {"type": "AudioClip", "synth": {"wave": "sine", "freq": 330, "duration": 0.05}},
    "High": {"type": "AudioClip", "synth": {"wave": "sine", "freq": 440, "duration": 0.05}},
    "Pops": {"type": "RandomSound", "sounds": ["Low", "Mid", "High"]}})");
  const std::string play =
      R"json({"object": "Burst", "component": "ParticleSystem", "call": "Play"},
    {"object": "Pop", "component": "UIScaler", "call": "Popup", "arg": 1},
    {"object": "Row", "component": "ButtonRow", "call": "Layout"},
    {"object": "Sfx", "component": "PlayRandomSound", "call": "Play()"})json";
  data.Scene("Boot", R"([
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Crate", "position": [0, 3, 0],
     "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]},
    {"name": "Post", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Burst", "components": [{"type": "ParticleSystem", "lifetime": 0.3}]},
    {"name": "Pop", "components": [{"type": "UIRect"}, {"type": "UIScaler", "_time": 0.1}]},
    {"name": "Sfx", "components": [{"type": "AudioSource"},
      {"type": "PlayRandomSound", "_source": "Sfx", "sound": "Pops", "minSoundsDelay": 0.1}]},
    {"name": "Row", "components": [{"type": "UIRect"}, {"type": "ButtonRow",
                                                       "_buttons": ["Row/A", "Row/B"]}],
     "children": [{"name": "A", "components": [{"type": "UIRect"}]},
                  {"name": "B", "components": [{"type": "UIRect"}]}]},
    {"name": "Off", "components": [{"type": "UIRect", "anchorMax": [1, 0.5]},
      {"type": "Button", "onClick": [{"object": "Post", "call": "SetActive", "arg": false},
                                     )" +
                         play + R"(]}]},
    {"name": "On", "components": [{"type": "UIRect", "anchorMin": [0, 0.5]},
      {"type": "Button", "onClick": [{"object": "Post", "call": "SetActive", "arg": true},
                                     )" +
                         play + R"(]}]}])");
  TempDir dir;
  std::vector<Tap> taps;
  for (int frame = 10; frame < 300; frame += 20)
    taps.push_back({frame, frame % 40 == 10 ? "0.25" : "0.75"});
  const auto run = RunTapping(data, dir, taps);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectNoSteadyAllocations(run);
}

// One crate lands in the first second; two more land on each other and the ground in the
// steady frames after: more bodies and contacts in one step than any step had before (as when
// the press's ball lands among the parts), which the physics world meets without the heap.
TEST(RunnerStats, SteadyFramesOfANewPeakOfContactsAllocateNothing) {
  std::string pile;
  for (int i = 0; i < 2; ++i)
    pile += R"(, {"name": "Pile)" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(0.3f * static_cast<float>(i % 3)) + ", " +
            std::to_string(30 + 1.1f * static_cast<float>(i)) +
            R"(, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})";
  DataDir data;
  data.Scene("Boot", R"([
    {"name": "Ground", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
    {"name": "Crate", "position": [4, 2, 0],
     "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]})" +
                         pile + "]");
  TempDir dir;
  const auto run = RunTapping(data, dir, {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectNoSteadyAllocations(run);
}

// The whole shipped game, every level played through by the built-in player: nothing any level
// does after its first second takes from the heap (the phone level's first ray on a tap among
// them, long after the level has settled).
TEST(RunnerStats, TheShippedGamePlayedThroughAllocatesNothingInSteadyFrames) {
  TempDir dir;
  const auto run =
      RunToyfactory({"--headless", "--autoplay", "--data", std::string(TF_SOURCE_DIR) + "/data",
                     "--save-dir", dir.String(), "--stats"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectNoSteadyAllocations(run);
}

// The frame that ends a level, over and over in steady frames: the level is reported complete
// to every analytics service (each forwarding step ready), the progress is saved, and a result
// star fills. Star A fills first in the first second; star B first fills in a steady frame, on
// an image that never showed the filled sprite before.
TEST(RunnerStats, SteadyFramesThatEndALevelAllocateNothing) {
  DataDir data;
  data.Raw("resources/SdkInitializer.json",
           R"({"type": "SdkInitializer",
               "steps": ["StartAdjust", "StartFacebook", "ToAdjust", "ToFacebook", "ToFirebase"]})");
  data.Assets("startup.json", R"({
    "StartAdjust": {"type": "InitializeAdjust", "androidToken": "a", "iosToken": "i"},
    "StartFacebook": {"type": "InitializeFacebook"},
    "ToAdjust": {"type": "BindAdjustEvents"},
    "ToFacebook": {"type": "BindFBEvents"},
    "ToFirebase": {"type": "BindFirebaseEvents"}})");
  data.Assets("channels.json", R"({"MainMenuRequested": {"type": "VoidEvent"}})");
  data.Raw("sprites/result-star-filled.png", "png");
  const auto star = [](const char* name, const char* anchorMin, const char* anchorMax) {
    return std::string(R"({"name": ")") + name + R"(", "components": [
      {"type": "UIRect", "anchorMin": )" +
           anchorMin + R"(, "anchorMax": )" + anchorMax + R"(},
      {"type": "Button", "onClick": [
        {"object": "Game", "component": "AnalyticsLogger", "call": "InvokeLevelCompleted"},
        {"object": "Game", "component": "NextLevelButton", "call": "GoToStart"},
        {"object": ")" +
           name + R"(", "component": "UIStar", "call": "UpdateSprite", "arg": true}]},
      {"type": "Image"}, {"type": "UIScaler", "_time": 0.1},
      {"type": "UIStar", "_filledSprite": "sprites/result-star-filled.png",
       "_emptySprite": "shape:star"}]})";
  };
  data.Scene("Boot", R"([
    {"name": "Game", "components": [{"type": "AnalyticsLogger"},
      {"type": "NextLevelButton", "_onMainMenuRequested": "MainMenuRequested"}]},
    )" + star("StarA", "[0, 0]", "[1, 0.5]") +
                         ",\n    " + star("StarB", "[0, 0.5]", "[1, 1]") + "]");
  TempDir dir;
  // Apart enough that no two stars pop at once: the tweens never outnumber the first second's.
  const auto run = RunTapping(
      data, dir,
      {{10, "0.25"}, {90, "0.75"}, {130, "0.25"}, {170, "0.75"}, {210, "0.25"}, {250, "0.75"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(platform::Files::ReadAllText((dir.Path() / "Prog" / "SData.json").string()),
            R"({"Level":0,"PassThrough":6})");
  ExpectNoSteadyAllocations(run);
}

// One hostile run: a small data directory with an empty boot scene (or the shipped game), a
// directory for the saves and the input file, and the arguments that reach them.
struct Hostile {
  DataDir data;
  TempDir dir;
  std::string dataPath = data.Path();
  std::vector<std::string> args;
  bool frameLimit = true;  // run 5 frames, or let the run end by itself
  // Set for the run: "NAME=value" words.
  std::vector<std::string> env;
  // What must hold of the files after the run.
  std::function<void()> afterwards;

  std::string Input(const std::string& text) const { return dir.Write("input.txt", text); }
  std::string SavePath() const { return (dir.Path() / "Prog" / "SData.json").string(); }
  void Save(const std::string& text) const { dir.Write("Prog/SData.json", text); }
  void ShippedGame() { dataPath = std::string(TF_SOURCE_DIR) + "/data"; }
  // A sparse file just past the cap every whole-file read applies.
  static void Oversized(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "{";
    std::filesystem::resize_file(path, platform::Files::kMaxReadBytes + 1);
  }
};

struct HostileCase {
  HostileCase(const char* what, std::function<void(Hostile&)> setUp, int code, std::string text,
              std::string kept = "", std::string after = "", bool permissions = false)
      : fault(what),
        prepare(std::move(setUp)),
        exitCode(code),
        said(std::move(text)),
        keptSave(std::move(kept)),
        saveAfter(std::move(after)),
        underPermissions(permissions) {}

  const char* fault;
  std::function<void(Hostile&)> prepare;
  int exitCode;
  // What the run must say: on stderr for exit 2 and 3, in an error line of the trace for 0.
  std::string said;
  // A save fault: the bytes that SData.json.bad keeps, and what the save holds afterwards.
  std::string keptSave, saveAfter;
  // Run as any user would be, held to file permissions even where the tests run as root.
  bool underPermissions;
};

std::string Nested(const std::string& open, const std::string& inner, const std::string& close,
                   int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(RunnerHostileInput, EachFaultEndsInItsExitCodeOrAnErrorLineNeverInACrashHangOrLostBytes) {
  const auto scene = [](const std::string& objects) {
    return [objects](Hostile& h) { h.data.Scene("Boot", objects); };
  };
  const auto link = [](const std::string& name, const std::string& target) {
    return [name, target](Hostile& h) {
      h.data.Raw("scenes/Other.json", R"({"objects": []})");
      std::filesystem::create_symlink(target, h.data.FileAt("scenes/" + name));
    };
  };
  const auto args = [](std::vector<std::string> extra) {
    return [extra](Hostile& h) { h.args.insert(h.args.end(), extra.begin(), extra.end()); };
  };
  const auto input = [](const std::string& text) {
    return [text](Hostile& h) { h.args.insert(h.args.end(), {"--input", h.Input(text)}); };
  };
  const auto save = [](const std::string& text) {
    return [text](Hostile& h) {
      h.ShippedGame();
      h.Save(text);
    };
  };
  const auto simulate = [](std::vector<std::string> extra) {
    return [extra](Hostile& h) {
      h.ShippedGame();
      h.args = {"--simulate", "1", "--scene", "Drill1",
                "--jobs",     "1", "--chart", (h.dir.Path() / "simulation.svg").string()};
      h.args.insert(h.args.end(), extra.begin(), extra.end());
    };
  };
  const auto pipe = [](const Hostile& h, const std::string& name) {
    const std::string path = (h.dir.Path() / name).string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  };
  const auto stillAPipe = [](const std::string& path) {
    return [path] {
      struct stat info {};
      EXPECT_TRUE(::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << path;
    };
  };
  // The input file, and a flag writing to it by another spelling: "./" before its name, or a
  // symbolic or hard link to it.
  const auto overInput = [](std::string flag, std::string spelling) {
    return [flag, spelling](Hostile& h) {
      const std::string in = h.Input("3 quit\n");
      std::string other = (h.dir.Path() / "other.png").string();
      if (spelling == "./")
        other = (h.dir.Path() / "." / std::filesystem::path(in).filename()).string();
      else if (spelling == "link")
        std::filesystem::create_symlink(in, other);
      else
        std::filesystem::create_hard_link(in, other);
      h.args = {"--input", in, flag, flag == "--screenshot" ? other + "@2" : other};
      h.afterwards = [in] { EXPECT_EQ(platform::Files::ReadAllText(in), "3 quit\n"); };
    };
  };
  const std::string withNul("{\"objects\": []}\0{\"junk\"", 24);
  const HostileCase cases[] = {
      // Bad data: exit 3, naming the file and what is wrong.
      {"text after a NUL byte", [withNul](Hostile& h) { h.data.Raw("scenes/Boot.json", withNul); },
       3, "scenes/Boot.json: /: a NUL byte at offset 15 (line 1, column 16)"},
      {"a sprite past the size cap",
       [](Hostile& h) {
         h.data.Scene("Boot", R"([{"name": "A", "components": [
             {"type": "UIRect"}, {"type": "Image", "sprite": "sprites/big.png"}]}])");
         Hostile::Oversized(h.data.FileAt("sprites/big.png"));
       },
       3, "\"sprites/big.png\" is larger than the 64 MB a file may be"},
      {"an editor's lock file beside a scene",
       [](Hostile& h) {
         std::filesystem::create_symlink("user@host.4242", h.data.FileAt("scenes/.#Boot.json"));
         h.data.Raw("scenes/.Boot.json.swp", "\x01binary");
         h.data.Raw("scenes/Boot.json~", "{");
         h.args = {"--check"};
       },
       0, "no errors (1 scenes"},
      {"a number too large for a double", scene(R"([{"name": "A", "position": [1e400, 0, 0]}])"), 3,
       "scenes/Boot.json: /: bad JSON: number overflow parsing '1e400'"},
      {"12,000 nested children",
       scene("[" + Nested(R"({"name": "A", "children": [)", R"({"name": "B"})", "]}", 12000) + "]"),
       3, "scenes/Boot.json: /: nests arrays and objects more than 256 deep at line 1, column"},
      {"47,000 nested arrays in a setting",
       scene(R"([{"name": "A", "components": [{"type": "Text", "text": )" +
             Nested("[", "", "]", 47000) + "}]}]"),
       3, "scenes/Boot.json: /: nests arrays and objects more than 256 deep"},
      {"a number beyond a 32-bit float", scene(R"([{"name": "A", "position": [1e39, 0, 0]}])"), 3,
       "scenes/Boot.json: /objects/0/position: the number 1e+39 does not fit a 32-bit float"},
      {"a particle count of 2^31",
       scene(R"([{"name": "A", "components": [{"type": "ParticleSystem", "count": 2147483647}]}])"),
       3, "/objects/0/components/0/count: expected a number from 0 to 1000, got 2147483647"},
      {"a symbolic-link loop", link("Loop.json", "Loop.json"), 3,
       "scenes/Loop.json: /: cannot be read: Too many levels of symbolic links"},
      {"a dangling link", link("Gone.json", "Nowhere.json"), 3,
       "scenes/Gone.json: /: cannot be read: No such file or directory"},
      {"a link to a device", link("Zero.json", "/dev/zero"), 3,
       "scenes/Zero.json: /: cannot be read: it is a device"},
      {"a pipe",
       [](Hostile& h) {
         h.data.Raw("scenes/Other.json", "{}");
         ASSERT_EQ(::mkfifo(h.data.FileAt("scenes/Pipe.json").c_str(), 0600), 0);
       },
       3, "scenes/Pipe.json: /: cannot be read: it is a pipe"},
      {"a directory named *.json",
       [](Hostile& h) { h.data.Raw("scenes/Dir.json/inside.txt", "x"); }, 3,
       "scenes/Dir.json: /: cannot be read: it is a directory"},
      {"a data file past the size cap",
       [](Hostile& h) { Hostile::Oversized(h.data.FileAt("scenes/Big.json")); }, 3,
       "scenes/Big.json: /: cannot be read: it is larger than the 64 MB a file may be"},
      {"a window width that wraps to 540",
       [](Hostile& h) { h.data.Game(R"({"window": {"width": 4294967836}})"); }, 3,
       "game.json: /window/width: expected a whole number of pixels from 1 to 16384, got "
       "4294967836"},
      {"a data subfolder that is a file", [](Hostile& h) { h.data.Raw("templates", "x"); }, 3,
       "templates: /: is a file, not a folder"},
      {"an unreadable data subfolder",
       [](Hostile& h) {
         h.data.Raw("assets/Looks.json", "{}");
         std::filesystem::permissions(h.data.FileAt("assets"), std::filesystem::perms::none);
       },
       3, "assets: /: cannot be read: Permission denied", "", "", true},
      // A bad command line or input file: exit 2, naming the flag or the line.
      {"--dt inf", args({"--dt", "inf"}), 2, "--dt expects at most 10 seconds a frame"},
      {"--dt above 5e5", args({"--dt", "6e5"}), 2, "--dt expects at most 10 seconds a frame"},
      {"--input /dev/zero", args({"--input", "/dev/zero"}), 2,
       "/dev/zero: cannot be read: it is a device"},
      {"--input naming a directory",
       [](Hostile& h) {
         h.args = {"--input", h.dir.String()};
       },
       2, ": cannot be read: it is a directory"},
      {"an input file past the size cap",
       [](Hostile& h) {
         const std::string path = (h.dir.Path() / "big.txt").string();
         Hostile::Oversized(path);
         h.args = {"--input", path};
       },
       2, "big.txt: cannot be read: it is larger than the 64 MB a file may be"},
      {"--save-dir \"\"", args({"--save-dir", ""}), 2, "--save-dir expects a directory"},
      {"a frame number 3abc", input("3abc down\n"), 2,
       "input.txt:1: a line starts with a frame number of 1 or more, got \"3abc\""},
      {"a coordinate 0x1f", input("1 down 0x1f 0.5\n"), 2,
       "input.txt:1: x and y are screen fractions from 0 to 1, got \"0x1f\" \"0.5\""},
      {"a coordinate 0.5x", input("1 down 0.5x 0.5\n"), 2,
       "input.txt:1: x and y are screen fractions from 0 to 1, got \"0.5x\" \"0.5\""},
      {"a NaN coordinate", input("1 down nan 0.5\n"), 2,
       "input.txt:1: x and y are screen fractions from 0 to 1, got \"nan\" \"0.5\""},
      {"an infinite coordinate", input("1 down 0.5 -inf\n"), 2,
       "input.txt:1: x and y are screen fractions from 0 to 1, got \"0.5\" \"-inf\""},
      {"an out-of-screen coordinate", input("1 down 0.5 1.5\n"), 2,
       "input.txt:1: x and y are screen fractions from 0 to 1, got \"0.5\" \"1.5\""},
      {"a screenshot at frame 0", args({"--screenshot", "shot.png@0"}), 2,
       "--screenshot expects a frame of 1 or more, got \"0\""},
      {"a screenshot past --frames", args({"--screenshot", "shot.png@9"}), 2,
       "--screenshot frame 9 comes after the last of --frames 5"},
      {"--simulate 2^61, whose runs times levels wraps",
       simulate({"--simulate", "2305843009213693952"}), 2,
       "--simulate expects at most 1000000000 runs a level, got 2305843009213693952"},
      {"--simulate 2^62", simulate({"--simulate", "4611686018427387904"}), 2,
       "--simulate expects at most 1000000000 runs a level"},
      {"--simulate 10^12", simulate({"--simulate", "1000000000000"}), 2,
       "--simulate expects at most 1000000000 runs a level"},
      {"--simulate --dt 1e-30, whose frame count overflows", simulate({"--dt", "1e-30"}), 2,
       "--dt expects at least 0.0001 seconds a frame, got \"1e-30\""},
      {"--simulate --dt 1e-15, which would run for ever", simulate({"--dt", "1e-15"}), 2,
       "--dt expects at least 0.0001 seconds a frame"},
      {"--record ./in.txt over its --input in.txt", overInput("--record", "./"), 2,
       "--record would write over its own --input file"},
      {"--record through a link to its --input", overInput("--record", "link"), 2,
       "--record would write over its own --input file"},
      {"--record through a hard link to its --input", overInput("--record", "hard"), 2,
       "--record would write over its own --input file"},
      {"--screenshot through a link to the --input", overInput("--screenshot", "link"), 2,
       "--screenshot would write over the --input file"},
      {"--record a pipe that nobody reads",
       [&pipe, &stillAPipe](Hostile& h) {
         const std::string path = pipe(h, "rec.fifo");
         h.args = {"--record", path};
         h.afterwards = stillAPipe(path);
       },
       1, "rec.fifo cannot be written: it is a pipe that no process reads"},
      {"--record into a folder that is not there",
       [](Hostile& h) {
         h.args = {"--record", (h.dir.Path() / "gone" / "rec.txt").string()};
       },
       1, "rec.txt cannot be written: No such file or directory"},
      {"--record a directory",
       [](Hostile& h) {
         h.args = {"--record", h.dir.String()};
       },
       1, "cannot be written: it is a directory, which is not replaced"},
      {"--chart a pipe that nobody reads",
       [&simulate, &pipe, &stillAPipe](Hostile& h) {
         simulate({})(h);
         const std::string path = pipe(h, "chart.fifo");
         h.args.insert(h.args.end(), {"--chart", path});
         h.afterwards = stillAPipe(path);
       },
       2, "chart.fifo': it is a pipe that no process reads"},
      {"a byte-order mark before the first line",
       input("\xEF\xBB\xBF"
             "2 down 0.5 0.5\n3 up\n"),
       0, ""},
      {"--stats --frames 0",
       [](Hostile& h) {
         h.frameLimit = false;
         h.args = {"--stats", "--frames", "0"};
       },
       0, "frames per second 0,"},
      // Runs that would not end: they stop at the cap with one error line.
      {"a quit line far in the future",
       [](Hostile& h) {
         h.frameLimit = false;
         h.args = {"--input", h.Input("9223372036854775807 quit\n")};
       },
       0, "216000 error The run stopped at frame 216000"},
      {"a script without a quit line, its last event past the first minute",
       [](Hostile& h) {
         h.frameLimit = false;
         h.args = {"--stats", "--input", h.Input("5000 down 0.5 0.5\n5001 up 0.5 0.5\n")};
       },
       0, "stats: frames 5002,"},
      {"a script without a quit line, its last event past the cap",
       [](Hostile& h) {
         h.frameLimit = false;
         h.args = {"--input", h.Input("1 down\n9223372036854775807 up\n")};
       },
       0,
       "216000 error The run stopped at frame 216000, the most a run without --frames takes; "
       "the input's last event comes later"},
      {"stale folders of killed simulations",
       [&simulate](Hostile& h) {
         simulate({})(h);
         // No process runs under a number this high; the live one's folder stays.
         const std::filesystem::path stale = h.dir.Path() / "toyfactory-simulate-999999999-AbCdEf";
         const std::filesystem::path live =
             h.dir.Path() / ("toyfactory-simulate-" + std::to_string(::getppid()) + "-AbCdEf");
         std::filesystem::create_directories(stale / "0" / "Prog");
         std::filesystem::create_directories(live);
         h.env = {"TMPDIR=" + h.dir.String()};
         h.afterwards = [stale, live] {
           EXPECT_FALSE(std::filesystem::exists(stale));
           EXPECT_TRUE(std::filesystem::exists(live));
         };
       },
       0, "Drill1"},
      {"an autoplay that cannot finish",
       [](Hostile& h) {
         h.frameLimit = false;
         h.args = {"--autoplay"};
       },
       0, "216000 error The run stopped at frame 216000"},
      // A bad save: the game goes on, its bytes are kept, and one error line says where.
      {"a save that does not parse", save("{\"Level\":5,"), 0, "it is not valid JSON",
       "{\"Level\":5,", R"({"Level":0,"PassThrough":0})"},
      {"a negative PassThrough", save(R"({"Level":5,"PassThrough":-3})"), 0,
       "member \"PassThrough\" must be a whole number from 0 to 2147483647, found -3",
       R"({"Level":5,"PassThrough":-3})", R"({"Level":5,"PassThrough":0})"},
      {"one bad member", save(R"({"Level":"4","PassThrough":9})"), 0,
       "the members that read well are kept", R"({"Level":"4","PassThrough":9})",
       R"({"Level":0,"PassThrough":9})"},
      {"a save with text after a NUL byte", save(std::string("{\"Level\":5}\0{\"Level\":9", 21)), 0,
       "it holds a NUL byte at offset 11", std::string("{\"Level\":5}\0{\"Level\":9", 21),
       R"({"Level":0,"PassThrough":0})"},
      {"an unreadable save",
       [&save](Hostile& h) {
         save(R"({"Level":5,"PassThrough":13})")(h);
         std::filesystem::permissions(h.SavePath(), std::filesystem::perms::none);
       },
       0, "it cannot be read: Permission denied", R"({"Level":5,"PassThrough":13})",
       R"({"Level":0,"PassThrough":0})", true},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.fault);
    Hostile h;
    h.data.Scene("Boot", "[]");
    c.prepare(h);
    std::vector<std::string> runArgs{"--headless", "--data", h.dataPath, "--save-dir",
                                     h.dir.String()};
    if (h.frameLimit) runArgs.insert(runArgs.end(), {"--frames", "5"});
    runArgs.insert(runArgs.end(), h.args.begin(), h.args.end());
    std::vector<std::string> withEnv{"env"};
    withEnv.insert(withEnv.end(), h.env.begin(), h.env.end());
    withEnv.push_back(TF_BINARY);
    withEnv.insert(withEnv.end(), runArgs.begin(), runArgs.end());
    const auto run = c.underPermissions ? RunToyfactoryUnderFilePermissions(runArgs)
                     : h.env.empty()    ? RunToyfactory(runArgs)
                                        : testsupport::RunProgram(withEnv);
    if (h.afterwards) h.afterwards();
    // So that the directories can be removed again.
    std::error_code ignored;
    std::filesystem::permissions(h.data.FileAt("assets"), std::filesystem::perms::owner_all,
                                 ignored);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    if (c.exitCode != 0) {
      EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
      continue;
    }
    // The trace, or a tool's report and its stats line.
    EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << run.out << run.err;
    if (c.keptSave.empty()) continue;
    std::filesystem::permissions(h.SavePath() + ".bad", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::add, ignored);
    EXPECT_EQ(platform::Files::ReadAllText(h.SavePath() + ".bad"), c.keptSave);
    EXPECT_EQ(platform::Files::ReadAllText(h.SavePath()), c.saveAfter);
    EXPECT_NE(run.out.find("kept in '" + h.SavePath() + ".bad'"), std::string::npos) << run.out;
  }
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
  app::Runner runner(out, err, app::GameWiring());
  runner.OnStartupStep([&steps](const char* step) { steps.push_back(step); });
  ASSERT_FALSE(runner.Begin(args).has_value()) << err.str();
  int frames = 0;
  while (runner.Step()) ++frames;
  EXPECT_EQ(runner.End(), 0);
  EXPECT_EQ(frames + 1, 3);
  EXPECT_EQ(runner.Frame(), 3);
  EXPECT_EQ(steps, (std::vector<std::string>{"data loaded", "data checked", "started"}));
  std::ostringstream whole, wholeErr;
  EXPECT_EQ(app::Run(args, app::GameWiring(), whole, wholeErr), 0);
  EXPECT_EQ(out.str(), whole.str());
}

}  // namespace

namespace {

// A runner five frames into a headless run of `data`, for --watch's reload driven by hand.
class RunnerReload : public testing::Test {
 protected:
  RunnerReload() {
    data_.Scene("Boot", R"([{"name": "A"}])").Scene("Other", "[]");
    saves_.Write("Prog/SData.json", R"({"Level":0,"PassThrough":3})");
  }
  void Start() {
    ASSERT_FALSE(runner_
                     .Begin({"--headless", "--trace", "--data", data_.Path(), "--save-dir",
                             saves_.String(), "--frames", "100"})
                     .has_value())
        << err_.str();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(runner_.Step());
    out_.str("");
  }

  DataDir data_;
  TempDir saves_;
  std::ostringstream out_, err_;
  app::Runner runner_{out_, err_, app::GameWiring()};
};

struct BrokenSave {
  const char* what;
  std::string file, text;
  // What the window shows besides the file: the JSON path and the reason.
  std::string path, reason;
};

class RunnerReloadBroken : public RunnerReload, public testing::WithParamInterface<BrokenSave> {};

TEST_P(RunnerReloadBroken, KeepsTheLastGoodDataRunningAndSaysWhereTheErrorIs) {
  const BrokenSave& b = GetParam();
  Start();
  data_.Raw(b.file, b.text);
  // The check seeds the generator afresh; the game's stream, moved on by play, must go on where
  // it stood.
  platform::Random::Range(0, 2);
  const platform::Random::Position stood = platform::Random::Tell();
  const int drawn = platform::Random::Range(0, 1 << 30);
  platform::Random::Restore(stood);
  EXPECT_FALSE(runner_.ReloadData());
  EXPECT_EQ(platform::Random::Range(0, 1 << 30), drawn) << "the random stream was moved";
  const std::string& notice = runner_.DataNotice();
  for (const std::string& part : {std::string("the last good data goes on"),
                                  data_.FileAt(b.file) + "\n", "\n" + b.path + "\n", b.reason})
    EXPECT_NE(notice.find(part), std::string::npos) << part << " in\n" << notice;
  const std::string logged = out_.str();
  EXPECT_NE(logged.find("5 error Data not reloaded, the last good data goes on: " +
                        data_.FileAt(b.file) + ": " + b.path + ": " + b.reason),
            std::string::npos)
      << logged;
  // The game goes on as it was, its trace still written.
  out_.str("");
  EXPECT_TRUE(runner_.Step());
  EXPECT_EQ(runner_.Frame(), 6);
  EXPECT_EQ(out_.str().find("scene"), std::string::npos) << out_.str();
  data_.Raw("scenes/Boot.json", R"({"objects": [{"name": "A"}]})")
      .Raw("scenes/Other.json", R"({"objects": []})")
      .Raw("game.json", "{}");
  EXPECT_TRUE(runner_.ReloadData()) << "fixed";
  EXPECT_EQ(runner_.DataNotice(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RunnerReloadBroken,
    testing::Values(BrokenSave{"UnknownType", "scenes/Boot.json",
                               R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                               "/objects/0/components/0/type", "unknown component type \"Nope\""},
                    BrokenSave{"BrokenJson", "scenes/Other.json", "{\"objects\": [", "/",
                               "bad JSON at line 1"},
                    BrokenSave{"BootSceneGone", "game.json", R"({"boot": "Gone"})", "/boot",
                               "no scene named \"Gone\" in scenes/"}),
    [](const testing::TestParamInfo<BrokenSave>& b) { return b.param.what; });

TEST_F(RunnerReload, SoundDataStartsTheFirstSceneAgainOnItWithTheSaveAsItIs) {
  Start();
  data_.Raw("scenes/Boot.json", R"({"objects": [{"name": "A", "components": [
      {"type": "LoadSceneOnStart", "sceneToLoad": "Other", "framesDelay": 0}]}]})");
  ASSERT_TRUE(runner_.ReloadData()) << out_.str();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner_.Step());
  const std::string trace = out_.str();
  EXPECT_NE(trace.find("5 log Data reloaded from " + data_.Path() +
                       "; Boot starts again\n"
                       "5 scene load Boot\n"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find(" scene load Other\n"), std::string::npos) << "not the new data:\n" << trace;
  EXPECT_EQ(platform::Files::ReadAllText((saves_.Path() / "Prog/SData.json").string()),
            R"({"Level":0,"PassThrough":3})");
  EXPECT_EQ(runner_.End(), 0);
}

TEST_F(RunnerReload, TwoErrorsShowTheFirstAndCountTheOther) {
  Start();
  data_.Raw("scenes/Boot.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"},
      {"type": "Nah"}]}]})");
  EXPECT_FALSE(runner_.ReloadData());
  EXPECT_NE(runner_.DataNotice().find("\"Nope\"\nand 1 more error in the log"), std::string::npos)
      << runner_.DataNotice();
  EXPECT_NE(out_.str().find("\"Nah\""), std::string::npos) << out_.str();
}

}  // namespace

// The pause button belongs to a level in play: on a fresh launch the start card shows without
// it, and it appears with the level's start.
TEST(RunnerShippedGame, ThePauseButtonAppearsOnlyOnceTheFirstLevelStarts) {
  TempDir saves;
  const auto run =
      RunToyfactory({"--headless", "--autoplay", "--trace", "--frames", "60", "--data",
                     std::string(TF_SOURCE_DIR) + "/data", "--save-dir", saves.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::size_t start = run.out.find(" raise LevelStart\n");
  const std::size_t shown = run.out.find(" active UI/Pause true\n");
  ASSERT_NE(start, std::string::npos) << run.out;
  ASSERT_NE(shown, std::string::npos) << run.out;
  EXPECT_LT(start, shown);
}

namespace {

// The runner as the page drives it: the data checked a part a frame after the first frame.
struct SpreadRun {
  std::optional<int> begun;
  int code = -1;
  std::string out, err;
  std::vector<std::string> steps;
};

SpreadRun RunWithSpreadCheck(const std::vector<std::string>& args) {
  SpreadRun run;
  std::ostringstream out, err;
  {
    app::Runner runner(out, err, app::GameWiring());
    runner.SpreadDataCheck();
    runner.OnStartupStep([&run](const char* step) { run.steps.push_back(step); });
    run.begun = runner.Begin(args);
    if (!run.begun) {
      while (runner.Step() && runner.CheckMoreData()) {
      }
      run.code = runner.End();
    }
  }
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(RunnerSpreadCheck, TheShippedGameGivesTheTraceOfARunCheckedFirst) {
  TempDir saves, spreadSaves;
  const std::string data = std::string(TF_SOURCE_DIR) + "/data";
  std::ostringstream out, err;
  ASSERT_EQ(app::Run({"--headless", "--autoplay", "--trace", "--data", data, "--save-dir",
                      saves.String()},
                     app::GameWiring(), out, err),
            0)
      << err.str();
  const SpreadRun spread = RunWithSpreadCheck(
      {"--headless", "--autoplay", "--trace", "--data", data, "--save-dir", spreadSaves.String()});
  ASSERT_FALSE(spread.begun.has_value()) << spread.err;
  EXPECT_EQ(spread.code, 0) << spread.err;
  EXPECT_EQ(spread.out, out.str());
  EXPECT_EQ(spread.steps, (std::vector<std::string>{"data loaded", "started", "data checked"}));
}

struct BadLater {
  const char* what;
  const char* boot;
  const char* other;
  const char* frames;
  bool endsInBegin;
  const char* file;
  const char* said;
};

// Bad data is told as a check tells it and ends the run with 3, whether the first scene's load
// meets it before the first frame, a part of the check after it, or the end of a run shorter
// than the check.
TEST(RunnerSpreadCheck, BadDataFoundAfterTheFirstFrameEndsTheRunWithThreeAndTheError) {
  const BadLater cases[] = {
      {"in the first scene", R"([{"name": "A", "components": [{"type": "Nope"}]}])", "[]", "100",
       true, "scenes/Boot.json", "\"Nope\""},
      {"in a scene loaded later", R"([{"name": "A"}])",
       R"([{"name": "B", "components": [{"type": "Nope"}]}])", "100", false, "scenes/Zed.json",
       "\"Nope\""},
      {"in a run over before the check", R"([{"name": "A"}])",
       R"([{"name": "B", "components": [{"type": "Nope"}]}])", "1", false, "scenes/Zed.json",
       "\"Nope\""},
  };
  for (const BadLater& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir data;
    data.Scene("Boot", c.boot).Scene("Zed", c.other);
    TempDir saves;
    const SpreadRun run = RunWithSpreadCheck({"--headless", "--trace", "--frames", c.frames,
                                              "--data", data.Path(), "--save-dir", saves.String()});
    EXPECT_EQ(run.begun.has_value(), c.endsInBegin);
    EXPECT_EQ(run.begun.value_or(run.code), 3) << run.err;
    EXPECT_NE(run.err.find("toyfactory: bad data: " + data.FileAt(c.file)), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
