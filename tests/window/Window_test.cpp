// The shipped binary in a real window on a virtual X server with Mesa's software GL: what it
// draws, read back from its screenshots.

// The test binary does not link the stb library, so it carries the decoder itself.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "support/TestSupport.h"

namespace {

using testsupport::TempDir;

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class Picture {
 public:
  explicit Picture(const std::string& file) {
    int channels = 0;
    pixels_.reset(stbi_load(file.c_str(), &width_, &height_, &channels, 3));
  }
  bool Loaded() const { return pixels_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {
    const unsigned char* p = pixels_.get() + (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The share of pixels in [x0, x1) x [y0, y1) that pass the test.
  template <class Test>
  double Share(int x0, int y0, int x1, int y1, Test test) const {
    long hits = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) hits += test(At(x, y)) ? 1 : 0;
    return static_cast<double>(hits) / static_cast<double>((x1 - x0) * (y1 - y0));
  }
  // The most common colour's share of the picture: near 1 means blank.
  double CommonestShare() const {
    std::map<long, long> counts;
    for (int y = 0; y < height_; y += 2)
      for (int x = 0; x < width_; x += 2) {
        const Rgb c = At(x, y);
        ++counts[(c.r << 16) | (c.g << 8) | c.b];
      }
    long best = 0, all = 0;
    for (const auto& [colour, n] : counts) {
      best = std::max(best, n);
      all += n;
    }
    return static_cast<double>(best) / static_cast<double>(all);
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  int width_ = 0, height_ = 0;
  std::unique_ptr<unsigned char, Free> pixels_;
};

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// How many of the script's lines hold `word`.
int InputLines(const std::string& script, const std::string& word) {
  std::istringstream lines(script);
  int n = 0;
  for (std::string line; std::getline(lines, line);)
    n += line.rfind('#', 0) != 0 && line.find(word) != std::string::npos ? 1 : 0;
  return n;
}

struct WindowRun {
  int exitCode = -1;
  std::string out, err;
};

// Runs toyfactory in a window on a fresh virtual screen. No sound card is needed: OpenAL's null
// device takes the sounds. The GL driver keeps allocations to the end of the process, which a
// sanitizer build would call leaks; the headless tests watch the game's own.
// `limits` ("ulimit -f 8") holds for toyfactory alone, not for the X server.
// `alongside` is a shell command run on the same screen while the game runs (a user's clicks).
WindowRun RunInWindow(const std::vector<std::string>& args, const TempDir& dir,
                      const std::string& limits = "", const std::string& alongside = "") {
  // The game's own exit status goes to a file: xvfb-run's status also counts its own clean-up,
  // which can fail on a busy machine after the game has finished.
  const auto out = dir.Path() / "out", err = dir.Path() / "err", status = dir.Path() / "status";
  // Beside the game a command runs under a time limit, and the game too, since what the command
  // does might never end it.
  const std::string beside =
      alongside.empty() ? "" : "(timeout 60 sh -c " + Quoted(alongside) + ") & ";
  const std::string wrapper =
      "sh -c " +
      Quoted(beside + (limits.empty() ? "" : limits + "; ") +
             (alongside.empty() ? "" : "timeout 120 ") + "\"$0\" \"$@\"; echo $? >" +
             Quoted(status.string()) + (alongside.empty() ? "" : "; wait")) +
      " ";
  std::string command =
      "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 720x1280x24' " +
      wrapper + Quoted(TF_BINARY) + " --save-dir " + Quoted((dir.Path() / "save").string());
  for (const auto& a : args) command += " " + Quoted(a);
  command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
  WindowRun run;
  // Servers started at the same moment by parallel tests may pick the same number; one of them
  // then fails to start and tries again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::filesystem::remove(status);
    const int shellStatus = std::system(command.c_str());
    run.out = Slurp(out);
    run.err = Slurp(err);
    const std::string code = Slurp(status);
    run.exitCode = !code.empty()            ? std::stoi(code)
                   : WIFEXITED(shellStatus) ? WEXITSTATUS(shellStatus)
                                            : -1;
    if (run.err.find("Xvfb failed to start") == std::string::npos) break;
  }
  return run;
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh installs it); no window test";
  }
  // A screenshot of that frame, skipping the test when the binary has no window back end.
  Picture Screenshot(const std::string& data, long frame, std::vector<std::string> more = {}) {
    const std::string file = (dir_.Path() / ("frame" + std::to_string(frame) + ".png")).string();
    std::vector<std::string> args{"--data", data, "--screenshot",
                                  file + "@" + std::to_string(frame)};
    args.insert(args.end(), more.begin(), more.end());
    const WindowRun& run = last_ = RunInWindow(args, dir_);
    if (run.err.find("running headless") != std::string::npos)
      ADD_FAILURE() << "no window: " << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("GL error"), std::string::npos) << run.err;
    Picture picture(file);
    EXPECT_TRUE(picture.Loaded()) << "no screenshot at " << file << "; stderr: " << run.err;
    return picture;
  }
  std::string Script(const std::string& text) const { return dir_.Write("input.txt", text); }
  // The progress record the level manager reads: the game goes on at that level.
  void Progress(int passThrough) const {
    dir_.Write("save/Prog/SData.json",
               "{\"Level\":0,\"PassThrough\":" + std::to_string(passThrough) + "}");
  }

  TempDir dir_;
  WindowRun last_;  // of the latest screenshot
};

// Colours of the shipped game's materials and UI, loose enough for shading and blending.
bool Blue(Rgb c) {
  return c.b > 2 * c.r && c.b > c.g + 50;  // not the sky, which is blue-white
}
bool Red(Rgb c) {
  return 2 * c.r > 5 * c.g && 5 * c.r > 9 * c.b;
}
bool Orange(Rgb c) {
  return c.r > 180 && c.g > 100 && c.g < 190 && c.b < 90;
}
bool Green(Rgb c) {
  return c.g > c.r + 40 && c.g > c.b + 30;
}
bool Yellow(Rgb c) {
  return c.r > 200 && c.g > 150 && c.b < 90;
}
bool White(Rgb c) {
  return c.r > 230 && c.g > 230 && c.b > 230;
}
// Whatever lies under the goal bar's back, dark and more than half opaque, comes out at most this
// bright.
bool UnderTheBar(Rgb c) {
  return std::max({c.r, c.g, c.b}) <= 145;
}

const std::string kLook = std::string(TF_TESTS_DIR) + "/window/look";
const std::string kShipped = std::string(TF_SOURCE_DIR) + "/data";
// The web page's own background (web/index.html), which the fader shares so that the page
// turns into the game with no step of colour.
constexpr Rgb kPageColour{0x1d, 0x2b, 0x3a};

TEST_F(Window, AScreenshotThatCannotBeWrittenWhollyFailsTheRunAndLeavesNoPartOfIt) {
  // A file-size limit far below the picture stands for a full disk. The driver starts from an
  // empty cache, so it too writes files past the limit before the game writes any.
  const std::string file = (dir_.Path() / "full.png").string();
  const std::string cache = (dir_.Path() / "driver-cache").string();
  const WindowRun run = RunInWindow({"--data", kLook, "--screenshot", file + "@2"}, dir_,
                                    "ulimit -f 8; export XDG_CACHE_HOME=" + Quoted(cache));
  if (run.err.find("running headless") != std::string::npos) GTEST_SKIP() << run.err;
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("the screenshot is not written"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(file));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    EXPECT_EQ(entry.path().filename().string().find("full.png"), std::string::npos) << entry.path();
}

TEST_F(Window, DrawsTheWorldAndTheUiWhereTheLayoutPutsThem) {
  // The tap sets the sparks off.
  const Picture p = Screenshot(kLook, 3, {"--input", Script("1 down 0.5 0.5\n2 up 0.5 0.5\n")});
  ASSERT_TRUE(p.Loaded());
  ASSERT_EQ(p.Width(), 540);
  ASSERT_EQ(p.Height(), 960);
  struct Spot {
    const char* what;
    int x, y;
    Rgb colour;
  };
  // Flat colours: the camera's background and the UI, drawn exactly as the data says.
  for (const Spot& s : {Spot{"goal bar", 270, 40, {255, 128, 0}},
                        Spot{"slider fill, half of the bar", 100, 115, {0, 255, 0}},
                        Spot{"slider back", 400, 115, {51, 51, 51}},
                        Spot{"sky: the camera's background", 40, 300, {128, 191, 255}},
                        Spot{"star's middle", 80, 885, {255, 230, 0}},
                        Spot{"circle's middle", 460, 880, {255, 0, 255}},
                        Spot{"particles, unlit", 270, 297, {0, 255, 255}}})
    EXPECT_TRUE(Near(p.At(s.x, s.y), s.colour, 2)) << s.what << ": " << p.At(s.x, s.y);
  // Shapes are shapes, not their rects.
  EXPECT_FALSE(Near(p.At(24, 824), {255, 230, 0}, 40)) << "the star fills its corner";
  EXPECT_FALSE(Near(p.At(404, 824), {255, 0, 255}, 40)) << "the circle fills its corner";

  // Lit meshes keep their material's hue.
  const auto red = [](Rgb c) { return c.r > 2 * c.g && c.r > 2 * c.b; };
  const auto blue = [](Rgb c) { return c.b > 2 * c.r && c.b > 2 * c.g; };
  const auto green = [](Rgb c) { return c.g > 2 * c.r && c.g > 2 * c.b; };
  EXPECT_TRUE(red(p.At(270, 480))) << "cube: " << p.At(270, 480);
  EXPECT_TRUE(blue(p.At(395, 480))) << "sphere: " << p.At(395, 480);
  EXPECT_TRUE(blue(p.At(145, 480))) << "cylinder: " << p.At(145, 480);
  EXPECT_TRUE(red(p.At(145, 330))) << "cone: " << p.At(145, 330);
  EXPECT_TRUE(green(p.At(270, 700))) << "floor: " << p.At(270, 700);

  // Half the white of the veil's group over the floor beside it.
  const Rgb floor = p.At(200, 880), veil = p.At(270, 880);
  const Rgb half{(floor.r + 255) / 2, (floor.g + 255) / 2, (floor.b + 255) / 2};
  EXPECT_TRUE(Near(veil, half, 3)) << "veil " << veil << " over floor " << floor;

  // "<color=red>Level</color> 1" draws as "Level 1": white, in the middle, no tag text beside it.
  const auto white = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  EXPECT_GT(p.Share(150, 150, 390, 220, white), 0.05);
  EXPECT_EQ(p.Share(0, 150, 120, 220, white), 0);
  EXPECT_EQ(p.Share(420, 150, 540, 220, white), 0);
  EXPECT_EQ(p.Share(150, 150, 390, 220, red), 0) << "the colour tag is not drawn";
}

TEST_F(Window, ShowsTheShippedMenuAndALevelAfterTheTap) {
  const std::string input = Script("60 down 0.5 0.5\n62 up 0.5 0.5\n");
  const Picture menu = Screenshot(kShipped, 50, {"--input", input});
  const Picture level = Screenshot(kShipped, 120, {"--input", input});
  // The title, the hint and the prompt stand in the middle band until the tap.
  const int top = 300, bottom = 660;
  ASSERT_TRUE(menu.Loaded() && level.Loaded());
  EXPECT_LT(menu.CommonestShare(), 0.98) << "the menu is blank";
  EXPECT_LT(level.CommonestShare(), 0.98) << "the level is blank";
  // The start prompt in the middle of the menu goes with the tap.
  const auto bright = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_GT(menu.Share(0, top, 540, bottom, bright), 0.01) << "no start prompt";
  EXPECT_LT(level.Share(0, top, 540, bottom, bright), menu.Share(0, top, 540, bottom, bright));
}

TEST_F(Window, CoversTheFirstFramesWithTheFader) {
  const Picture p = Screenshot(kShipped, 2);
  ASSERT_TRUE(p.Loaded());
  EXPECT_GT(p.CommonestShare(), 0.97) << "something shows through the fader";
  EXPECT_TRUE(Near(p.At(270, 480), kPageColour, 1)) << "fader: " << p.At(270, 480);
}

// A level of each station, reached through the progress record as a returning player reaches
// it, a second after the start tap: the station in the middle of the screen, the goal on top.
struct StationLook {
  const char* level;
  int passThrough;
  const char* colours;
  bool (*first)(Rgb);
  bool (*second)(Rgb);
};
void PrintTo(const StationLook& s, std::ostream* os) {
  *os << s.level << ": " << s.colours;
}

class WindowStation : public Window, public testing::WithParamInterface<StationLook> {};

TEST_P(WindowStation, ShowsTheStationUnderTheGoal) {
  const StationLook& look = GetParam();
  Progress(look.passThrough);
  const Picture p =
      Screenshot(kShipped, 100, {"--input", Script("40 down 0.5 0.5\n42 up 0.5 0.5\n")});
  ASSERT_TRUE(p.Loaded());
  ASSERT_NE(last_.out.find(std::string("Level with name: ") + look.level + " is loaded"),
            std::string::npos)
      << "another level came up; the level list has changed?\n"
      << last_.out;
  EXPECT_LT(p.CommonestShare(), 0.85) << "next to nothing drawn";
  // The goal: the count "0/N" over its bar.
  EXPECT_GT(p.Share(200, 30, 340, 78, White), 0.03) << "no goal count";
  EXPECT_GT(p.Share(45, 88, 495, 106, UnderTheBar), 0.97) << "no goal bar";
  // The station between the goal and the bottom of the screen, in its materials' colours.
  EXPECT_GT(p.Share(0, 130, 540, 860, look.first), 0.005) << look.colours;
  EXPECT_GT(p.Share(0, 130, 540, 860, look.second), 0.005) << look.colours;
  // The start prompt has gone with the tap.
  EXPECT_EQ(p.Share(0, 130, 540, 860, White), 0) << "the start screen is still up";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, WindowStation,
    testing::Values(StationLook{"Drill1", 0, "blue rings on orange bases", Blue, Orange},
                    StationLook{"Phone1", 2, "the red cover under the blue arm", Red, Blue},
                    StationLook{"Cylinder1", 4, "the red spawner over green holes", Red, Green},
                    StationLook{"Press1", 6, "the red press head over the blue ball", Red, Blue}),
    [](const testing::TestParamInfo<StationLook>& station) { return station.param.level; });

TEST_F(Window, ShowsTheResultWithItsStarsPoppingTogether) {
  // The autoplayer finishes the first level with three stars at frame 420; the three stars then
  // fill and pop at once, each to a quarter larger and back, twice, in a fifth of a second a leg.
  const Picture peak = Screenshot(kShipped, 432, {"--autoplay"});
  const Picture rest = Screenshot(kShipped, 480, {"--autoplay"});
  ASSERT_TRUE(peak.Loaded() && rest.Loaded());
  const Rgb panel{255, 250, 240};
  EXPECT_TRUE(Near(rest.At(100, 660), panel, 2)) << "panel: " << rest.At(100, 660);
  // Next alone (no restart after three stars) in the middle of the lower part of the screen,
  // where a thumb reaches; no pause button over it.
  for (const int x : {200, 270, 340})
    EXPECT_TRUE(Green(rest.At(x, 735))) << "next at " << x << ": " << rest.At(x, 735);
  for (const int x : {120, 420})
    EXPECT_TRUE(Near(rest.At(x, 735), panel, 2))
        << "beside next at " << x << ": " << rest.At(x, 735);
  for (const int x : {153, 270, 387})
    EXPECT_TRUE(Yellow(peak.At(x, 418))) << "star at " << x << " not filled with the others";
  EXPECT_EQ(rest.Share(16, 16, 86, 86, White), 0) << "the pause button shows on the result";
  const auto ink = [](Rgb c) { return c.r < 120 && c.b < 140; };
  EXPECT_GT(rest.Share(200, 280, 340, 320, ink), 0.05) << "no level name";
  EXPECT_GT(rest.Share(150, 530, 390, 580, ink), 0.05) << "no verdict";
  // Three filled stars in a row.
  for (const int x : {153, 270, 387})
    EXPECT_TRUE(Yellow(rest.At(x, 418))) << "star at " << x << ": " << rest.At(x, 418);
  // The middle star stands taller at the top of its pop.
  const auto height = [&panel](const Picture& p) {
    int rows = 0;
    for (int y = 320; y < 500; ++y) rows += Near(p.At(270, y), panel, 12) ? 0 : 1;
    return rows;
  };
  EXPECT_GT(height(peak), height(rest) * 1.15)
      << "peak " << height(peak) << " rows, at rest " << height(rest);
}

// Each judged action answers over the station: a word in the verdict's colour, and a pip of
// that colour under the goal bar.
TEST_F(Window, AnswersAnIdealTapWithAGoldWordAndPip) {
  Progress(2);  // Phone1: the built-in player's first cover lands ideal at frame 98
  const Picture p = Screenshot(kShipped, 104, {"--autoplay"});
  ASSERT_TRUE(p.Loaded());
  EXPECT_GT(p.Share(100, 384, 440, 451, Yellow), 0.08) << "no gold word over the box";
  const auto dark = [](Rgb c) { return std::max({c.r, c.g, c.b}) < 60; };
  EXPECT_GT(p.Share(100, 384, 440, 451, dark), 0.03) << "the word has no outline";
  // Five parts: five places centred under the count, 14 pixels wide and 4 apart.
  EXPECT_TRUE(Yellow(p.At(234, 125))) << "first pip: " << p.At(234, 125);
}

TEST_F(Window, ShowsWhereTheHeldCoverWillLandByItsShadow) {
  // Phone1: at frame 96 a box has come under the arm, and the built-in player is about to tap.
  Progress(2);
  const Picture p = Screenshot(kShipped, 96, {"--autoplay"});
  ASSERT_TRUE(p.Loaded());
  const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
  const auto grey = [](Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 12;
  };
  const Rgb top = p.At(200, 563), shadow = p.At(270, 563);
  EXPECT_TRUE(grey(top) && brightness(top) > 600) << "the box's top beside the shadow: " << top;
  EXPECT_TRUE(grey(shadow)) << "shadow: " << shadow;
  EXPECT_LT(brightness(shadow) * 10, brightness(top) * 8)
      << "no shadow under the arm on the box: " << shadow << " beside " << top;
}

TEST_F(Window, AnswersAnEarlyReleaseWithARedWord) {
  // Drill1: the start tap, then a hold let go after a twentieth of a second: bad.
  const Picture p = Screenshot(
      kShipped, 70,
      {"--input", Script("40 down 0.5 0.6\n42 up 0.5 0.6\n60 down 0.5 0.6\n63 up 0.5 0.6\n"),
       "--trace"});
  ASSERT_TRUE(p.Loaded());
  EXPECT_NE(last_.out.find("DrillBadScore"), std::string::npos) << last_.out;
  EXPECT_GT(p.Share(170, 192, 370, 259, Red), 0.08) << "no red word over the drill";
  // Three parts: the first of three places centred under the count, faint until the part is
  // counted.
  const Rgb pip = p.At(252, 125);
  EXPECT_TRUE(pip.r > pip.g + 30 && pip.r > pip.b + 30 && !Red(pip)) << "first pip: " << pip;
}

TEST_F(Window, ShowsThePauseScreenOverTheLevel) {
  const std::string input =
      Script("40 down 0.5 0.6\n42 up 0.5 0.6\n60 down 0.094 0.053\n61 up 0.094 0.053\n");
  const Picture level = Screenshot(kShipped, 58, {"--input", input});
  const Picture paused = Screenshot(kShipped, 80, {"--input", input});
  ASSERT_TRUE(level.Loaded() && paused.Loaded());
  EXPECT_GT(paused.Share(0, 403, 540, 480, White), 0.02) << "no \"Paused\"";
  EXPECT_GT(paused.Share(0, 499, 540, 557, [](Rgb c) { return c.r > 190 && c.b > 200; }), 0.01)
      << "no word on how to go on";
  // The level lies dimmed under it: the floor comes out much darker.
  const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
  EXPECT_LT(brightness(paused.At(60, 300)) * 2, brightness(level.At(60, 300)))
      << "paused " << paused.At(60, 300) << ", playing " << level.At(60, 300);
}

TEST_F(Window, CoversTheLevelSwapBeforeTheNewLevelShows) {
  // The built-in player taps Next at frame 511; the overlay covers the screen over half a second
  // and the levels swap under it (frames 542 to 544), then it clears.
  // Each run passes the level and saves it, so each starts again from the first level.
  Progress(0);
  const Picture before = Screenshot(kShipped, 505, {"--autoplay"});
  Progress(0);
  const Picture halfway = Screenshot(kShipped, 526, {"--autoplay"});
  Progress(0);
  const Picture covered = Screenshot(kShipped, 542, {"--autoplay"});
  ASSERT_TRUE(before.Loaded() && halfway.Loaded() && covered.Loaded());
  const Rgb fader = kPageColour;
  EXPECT_TRUE(Near(before.At(100, 660), {255, 250, 240}, 2))
      << "result panel: " << before.At(100, 660);
  // Half way the result panel shows through a half-opaque overlay.
  const Rgb mid = halfway.At(100, 660);
  EXPECT_TRUE(mid.r > fader.r + 40 && mid.r < 215) << "half way: " << mid;
  // At the swap nothing but the overlay.
  EXPECT_GT(covered.CommonestShare(), 0.97) << "something shows through at the swap";
  EXPECT_TRUE(Near(covered.At(270, 480), fader, 3)) << "swap: " << covered.At(270, 480);
}

TEST_F(Window, PulsesTheTutorialHint) {
  // The hint of the first level comes up with the level at frame 4 and grows for half a second,
  // then shrinks back for as long.
  const Picture peak = Screenshot(kShipped, 34);
  const Picture rest = Screenshot(kShipped, 64);
  ASSERT_TRUE(peak.Loaded() && rest.Loaded());
  const auto hint = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 140; };
  const auto width = [&hint](const Picture& p) {
    int left = p.Width(), right = -1;
    for (int y = 860; y < 940; ++y)
      for (int x = 0; x < p.Width(); ++x)
        if (hint(p.At(x, y))) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  };
  ASSERT_GT(width(rest), 100) << "no hint at the bottom of the screen";
  EXPECT_GT(width(peak), width(rest) * 1.08)
      << "peak " << width(peak) << " px wide, at rest " << width(rest);
}

TEST_F(Window, KeepsTheLongestHintInsideTheScreenAtTheTopOfItsPulse) {
  // Cylinder1's hint is the longest of the shipped ones; its pulse peaks at frame 34.
  Progress(4);
  const Picture peak = Screenshot(kShipped, 34);
  ASSERT_TRUE(peak.Loaded());
  const auto hint = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 140; };
  EXPECT_GT(peak.Share(60, 870, 480, 925, hint), 0.05) << "no hint";
  EXPECT_EQ(peak.Share(0, 860, 16, 940, hint), 0) << "the hint runs off the left edge";
  EXPECT_EQ(peak.Share(524, 860, 540, 940, hint), 0) << "the hint runs off the right edge";
}

TEST_F(Window, GivesTheHeadlessTraceForTheSameScript) {
  const std::string input =
      Script("30 down 0.5 0.5\n32 up 0.5 0.5\n90 focus lost\n100 focus gained\n");
  const std::vector<std::string> args{"--data", kShipped,  "--input", input, "--frames",
                                      "240",    "--trace", "--seed",  "7"};
  const WindowRun window = RunInWindow(args, dir_);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  ASSERT_NE(window.err.find("frame time:"), std::string::npos) << "ran headless: " << window.err;
  std::vector<std::string> headless = args;
  headless.insert(headless.end(), {"--headless", "--save-dir", (dir_.Path() / "h").string()});
  const testsupport::ProcessResult plain = testsupport::RunToyfactory(headless);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(window.out, plain.out);
}

// What a window run records replays headless, from the recording alone, to the window's trace.
class WindowRecord : public Window {
 protected:
  // Replays the recording with the command its header gives, SAVE being a fresh directory.
  testsupport::ProcessResult Replay(const std::string& recording) {
    const std::string text = Slurp(recording);
    const std::string lead = "#   toyfactory ";
    const auto at = text.find(lead);
    if (at == std::string::npos) return {-1, "", "no replay line in\n" + text};
    std::istringstream words(text.substr(at + lead.size(), text.find('\n', at) - at - lead.size()));
    std::vector<std::string> args;
    for (std::string w; words >> w;)
      args.push_back(w == "SAVE" ? (dir_.Path() / "replay").string() : w);
    return testsupport::RunToyfactory(args);
  }
};

TEST_F(WindowRecord, AScriptedWindowRunReplaysHeadlessToItsTrace) {
  const std::string input = Script(
      "30 down 0.5 0.5\n32 up 0.5 0.5\n90 focus lost\n100 focus gained\n150 down 0.2 0.8 1\n"
      "151 down 0.5 0.6\n180 up 0.2 0.8 1\n181 up 0.5 0.6\n");
  const std::string recording = (dir_.Path() / "rec.txt").string();
  const WindowRun window = RunInWindow({"--data", kShipped, "--input", input, "--frames", "240",
                                        "--trace", "--seed", "7", "--record", recording},
                                       dir_);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  ASSERT_NE(window.err.find("frame time:"), std::string::npos) << "ran headless: " << window.err;
  const std::string text = Slurp(recording);
  EXPECT_NE(text.find("\n150 down 0.2 0.8 1\n151 down 0.5 0.6\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n181 up 0.5 0.6\n240 quit\n"), std::string::npos) << text;
  const testsupport::ProcessResult replay = Replay(recording);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.out, window.out);
}

TEST_F(WindowRecord, ClicksInTheWindowAndItsCloseReplayHeadlessToItsTrace) {
  if (std::system("command -v xdotool python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool or python3 is missing (tools/setup.sh installs them); no clicks";
  // A user's clicks at whatever frames they land, the start prompt and then a hold on the
  // drill, and the window's close button.
  const std::string clicks =
      "w=$(xdotool search --sync --name 'Toy Factory' | head -n 1) && sleep 1 && "
      "xdotool mousemove 270 600 click 1 sleep 0.3 mousedown 1 sleep 0.5 mouseup 1 sleep 0.3 && "
      "python3 " +
      Quoted(std::string(TF_TESTS_DIR) + "/window/close_window.py") + " \"$w\"";
  const std::string recording = (dir_.Path() / "rec.txt").string();
  const WindowRun window =
      RunInWindow({"--data", kShipped, "--trace", "--record", recording}, dir_, "", clicks);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  const std::string text = Slurp(recording);
  EXPECT_EQ(InputLines(text, " down 0.5 0.625"), 2) << text;
  EXPECT_EQ(InputLines(text, " up 0.5 0.625"), 2) << text;
  EXPECT_EQ(InputLines(text, " quit"), 1) << text;
  const testsupport::ProcessResult replay = Replay(recording);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.out, window.out);
  // However slow the frames, one of the clicks lands on the level's start prompt.
  EXPECT_NE(replay.out.find("raise LevelStart"), std::string::npos) << "the clicks missed";
}

// A person's recorded window run goes at the clock's pace whatever the frame rate: a touch held
// half a second of real time is held about as long in game time, however fast the frames come.
// A run ended by SIGTERM still ends its recording with a quit line, and the recording replays
// headless to the window's trace.
TEST_F(WindowRecord, AHoldIsJudgedAsHeldInRealTimeAndATerminatedRunStillReplays) {
  // The longest frame a window run steps, however long the frame really took.
  constexpr float kLongestFrameTime = 0.1f;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is missing (tools/setup.sh installs it); no clicks";
  const std::string hold =
      "w=$(xdotool search --sync --name 'Toy Factory' | head -n 1) && sleep 1 && "
      "xdotool mousemove 270 600 mousedown 1 sleep 0.5 mouseup 1 sleep 0.3 && "
      "kill -TERM $(xdotool getwindowpid \"$w\")";
  const std::string recording = (dir_.Path() / "rec.txt").string();
  const WindowRun window = RunInWindow(
      {"--data", kShipped, "--trace", "--dt", "0.008333", "--record", recording}, dir_, "", hold);
  ASSERT_EQ(window.exitCode, 0) << window.err;
  const std::string text = Slurp(recording);
  const app::InputScript script = app::InputScript::Parse(text, recording);
  std::map<long, float> frameTimes;
  long down = 0, up = 0, quit = 0;
  for (const app::InputEvent& e : script.Events()) {
    if (e.kind == app::InputEvent::Kind::FrameTime) frameTimes[e.frame] = e.seconds;
    if (e.kind == app::InputEvent::Kind::Quit) quit = e.frame;
    if (e.kind == app::InputEvent::Kind::Pointer && !down) down = e.frame;
    if (e.kind == app::InputEvent::Kind::Pointer &&
        e.pointer.kind == platform::PointerEvent::Kind::Up)
      up = e.frame;
  }
  ASSERT_GT(up, down) << text;
  EXPECT_GT(quit, up) << "no quit line after the hold:\n" << text;
  double held = 0;
  bool everyFrameAtTheLongest = true;
  for (long f = down; f < up; ++f) {
    const float frameTime = std::prev(frameTimes.upper_bound(f))->second;
    held += frameTime;
    everyFrameAtTheLongest = everyFrameAtTheLongest && frameTime >= kLongestFrameTime;
  }
  // Loose: the clock runs on while the machine is busy, but a frame never counts for more than
  // its own time, nor does a fixed step count twice the real time. On a machine so busy that
  // every frame of the hold took longer than the longest frame the game steps, the game time
  // held falls short of the real time by design.
  if (!everyFrameAtTheLongest) {
    EXPECT_GT(held, 0.3) << text;
  }
  EXPECT_LT(held, 1.0) << text;
  const testsupport::ProcessResult replay = Replay(recording);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(replay.out, window.out);
}

// --watch in a real window: a broken save is logged while the game goes on, the mended one
// starts the game again on the new data.
TEST_F(Window, WatchKeepsTheGameOnBadDataAndRestartsItOnTheMendedData) {
  if (std::system("command -v xdotool python3 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool or python3 is missing (tools/setup.sh installs them)";
  const std::filesystem::path data = dir_.Path() / "data";
  std::filesystem::copy(kLook, data, std::filesystem::copy_options::recursive);
  const std::string boot = (data / "scenes/Look.json").string();
  const std::string good = dir_.Write("good.json", Slurp(boot));
  const std::string broken = dir_.Write(
      "broken.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  // Saved as an editor saves: a temporary file renamed over the old one.
  const auto saveFrom = [&boot](const std::string& from) {
    return "cp " + Quoted(from) + " " + Quoted(boot + ".tmp") + " && mv " + Quoted(boot + ".tmp") +
           " " + Quoted(boot);
  };
  const std::string alongside =
      "w=$(xdotool search --sync --name 'Toy Factory' | head -n 1) && sleep 1 && " +
      saveFrom(broken) + " && sleep 2 && " + saveFrom(good) + " && sleep 2 && python3 " +
      Quoted(std::string(TF_TESTS_DIR) + "/window/close_window.py") + " \"$w\"";
  const WindowRun run =
      RunInWindow({"--data", data.string(), "--watch", "--trace"}, dir_, "", alongside);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto error =
      run.out.find(" error Data not reloaded, the last good data goes on: " + boot +
                   ": /objects/0/components/0/type: unknown component type \"Nope\"");
  ASSERT_NE(error, std::string::npos) << run.out;
  const auto reloaded =
      run.out.find(" log Data reloaded from " + data.string() + "; Look starts again\n");
  ASSERT_NE(reloaded, std::string::npos) << run.out;
  EXPECT_LT(error, reloaded);
  EXPECT_NE(run.out.find(" scene load Look\n", reloaded), std::string::npos) << run.out;
  EXPECT_EQ(run.err.find("GL error"), std::string::npos) << run.err;
}

TEST_F(Window, DrawsWithoutGlErrorsAndKeepsItsGlObjectsAcrossLevelSwaps) {
  // Two levels that load each other every eleven frames.
  const std::string swapping = std::string(TF_TESTS_DIR) + "/window/swap";
  const WindowRun run = RunInWindow({"--data", swapping, "--frames", "120", "--trace"}, dir_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("GL error"), std::string::npos) << run.err;
  const auto at = run.err.find("GL objects ");
  ASSERT_NE(at, std::string::npos) << "ran headless: " << run.err;
  int start = -1, end = -2;
  ASSERT_EQ(std::sscanf(run.err.c_str() + at, "GL objects %d at start, %d at end", &start, &end),
            2);
  EXPECT_GT(start, 0);
  EXPECT_EQ(start, end) << run.err;
  EXPECT_NE(run.out.find("110 scene load Red"), std::string::npos) << "fewer swaps:\n" << run.out;
}

}  // namespace
