/*
 * Turns the program's arguments into one CommandLine value, or throws std::invalid_argument with a
 * message for the user. Defaults go in first, some of them taken from the environment; a single
 * pass over the arguments then overwrites them, checking each value by itself as it is read. Rules
 * that tie several options together wait until the pass is over, so the flags may come in any
 * order.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/base/Files.h"
#include "platform/base/FloatText.h"

namespace app {

namespace {
// The whole text must be the number. A caller names the type it stores, and that type sets the
// range: a value too large for it is refused with the same message as a word.
template <class T>
T Number(const std::string& flag, const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use and still reports success, so "12x"
  // gives 12 with ptr at the "x"; comparing ptr with end refuses it. Empty text fails through ec.
  if (ec != std::errc() || ptr != end)
    throw std::invalid_argument(flag + " expects a number, got \"" + text + "\"");
  return value;
}

// Float from_chars is missing from some standard libraries (the web build's).
template <>
float Number<float>(const std::string& flag, const std::string& text) {
  // Must stay ahead of the first Number<float> call, since a specialization has to be declared
  // before it is used.
  const std::optional<float> value = platform::ParseFloat(text);
  if (!value) throw std::invalid_argument(flag + " expects a number, got \"" + text + "\"");
  return *value;
}

// A variable that is set but empty counts as unset; otherwise the path would begin at the root, as
// "/toyfactory". With HOME=/home/u and no XDG_DATA_HOME the result is
// "/home/u/.local/share/toyfactory".
std::string DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/toyfactory";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/toyfactory";
  // With neither variable the folder is relative to the working directory.
  return ".toyfactory";
}
}  // namespace

const char* CommandLine::Usage() {
  return "usage: toyfactory [--data DIR] [--save-dir DIR] [--headless] [--frames N] [--dt S]\n"
         "                  [--scene NAME] [--input FILE] [--trace] [--autoplay] [--seed N]\n"
         "                  [--platform android|ios|other] [--screenshot FILE@FRAME] [--stats]\n"
         "                  [--record FILE] [--replay FILE] [--watch] [--check] [--schema]\n"
         "                  [--simulate N [--reaction S] [--spread S] [--weber F] [--bias S]\n"
         "                   [--sweep] [--jobs N] [--chart FILE]]\n";
}

// A flag given twice keeps its last value, except --screenshot, which adds one more each time.
// --help does not end the pass, so a bad option after it still throws.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
  CommandLine cl;
#ifdef TF_DEFAULT_DATA_DIR
  cl.dataDir = TF_DEFAULT_DATA_DIR;
#else
  cl.dataDir = "data";
#endif
  cl.saveDir = DefaultSaveDir();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Moves i onto the value, so the loop's own step then goes to the next flag and args[i]
    // afterwards names the value, which some messages below rely on. Whatever follows is taken as
    // it stands: "--scene --trace" asks for a scene called "--trace" and turns no tracing on.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(flag + " expects a value");
      return args[++i];
    };
    if (flag == "--data") {
      cl.dataDir = value();
    } else if (flag == "--save-dir") {
      cl.saveDir = value();
      // An empty one would put the saves wherever the program happens to be started.
      if (cl.saveDir.empty()) throw std::invalid_argument("--save-dir expects a directory");
    } else if (flag == "--headless") {
      cl.headless = true;
    } else if (flag == "--frames") {
      const long n = Number<long>(flag, value());
      if (n < 0) throw std::invalid_argument("--frames expects a count of 0 or more");
      cl.frames = n;
    } else if (flag == "--dt") {
      cl.dt = Number<float>(flag, value());
      // Written as a negation so that NaN, for which every ordering comparison is false, is
      // refused as well.
      if (!(cl.dt > 0)) throw std::invalid_argument("--dt expects a positive number of seconds");
      if (!std::isfinite(cl.dt) || cl.dt > kLongestDt)
        throw std::invalid_argument("--dt expects at most " +
                                    std::to_string(static_cast<int>(kLongestDt)) +
                                    " seconds a frame");
      // The limit is spelled out in the message, so it has to be changed together with
      // kShortestDt.
      if (cl.dt < kShortestDt)
        throw std::invalid_argument("--dt expects at least 0.0001 seconds a frame, got \"" +
                                    args[i] + "\"");
    } else if (flag == "--scene") {
      cl.scene = value();
    } else if (flag == "--input") {
      cl.inputFile = value();
      if (cl.inputFile.empty()) throw std::invalid_argument("--input expects a file");
    } else if (flag == "--trace") {
      cl.trace = true;
    } else if (flag == "--autoplay") {
      cl.autoplay = true;
    } else if (flag == "--stats") {
      cl.stats = true;
    } else if (flag == "--seed") {
      // Read as unsigned, so "-1" is refused instead of wrapping round to a huge seed.
      cl.seed = Number<std::uint64_t>(flag, value());
    } else if (flag == "--platform") {
      const std::string& p = value();
      if (p == "android")
        cl.platform = platform::RuntimePlatform::Android;
      else if (p == "ios")
        cl.platform = platform::RuntimePlatform::IOS;
      else if (p == "other")
        cl.platform = platform::RuntimePlatform::Other;
      else
        throw std::invalid_argument("--platform expects android, ios or other, got \"" + p + "\"");
    } else if (flag == "--screenshot") {
      const std::string& s = value();
      const auto at = s.rfind('@');
      if (at == std::string::npos || at == 0)
        throw std::invalid_argument("--screenshot expects FILE@FRAME, got \"" + s + "\"");
      Screenshot shot{s.substr(0, at), Number<long>(flag, s.substr(at + 1))};
      if (shot.frame < 1)
        throw std::invalid_argument("--screenshot expects a frame of 1 or more, got \"" +
                                    s.substr(at + 1) + "\"");
      cl.screenshots.push_back(std::move(shot));
    } else if (flag == "--record") {
      cl.recordFile = value();
      if (cl.recordFile.empty()) throw std::invalid_argument("--record expects a file");
    } else if (flag == "--replay") {
      cl.replayFile = value();
      if (cl.replayFile.empty()) throw std::invalid_argument("--replay expects a recording");
    } else if (flag == "--watch") {
      cl.watch = true;
    } else if (flag == "--check") {
      cl.check = true;
    } else if (flag == "--schema") {
      cl.schema = true;
    } else if (flag == "--simulate") {
      cl.simulate = Number<long>(flag, value());
      // 0 is the field's own mark for no simulation, so it cannot be asked for.
      if (cl.simulate < 1) throw std::invalid_argument("--simulate expects a count of 1 or more");
      if (cl.simulate > kMostSimulatedRuns)
        throw std::invalid_argument("--simulate expects at most " +
                                    std::to_string(kMostSimulatedRuns) + " runs a level, got " +
                                    args[i]);
    } else if (flag == "--reaction" || flag == "--spread") {
      // Both flags share the same bounds; the last line picks the field to set. 0 is allowed, and
      // the negated test refuses NaN.
      const float seconds = Number<float>(flag, value());
      if (!(seconds >= 0) || !std::isfinite(seconds) || seconds > kLongestDt)
        throw std::invalid_argument(flag + " expects seconds from 0 to " +
                                    std::to_string(static_cast<int>(kLongestDt)));
      (flag == "--reaction" ? cl.reaction : cl.spread) = seconds;
    } else if (flag == "--weber") {
      const float fraction = Number<float>(flag, value());
      if (!(fraction >= 0 && fraction <= 1))
        throw std::invalid_argument("--weber expects a fraction from 0 to 1");
      cl.weber = fraction;
    } else if (flag == "--bias") {
      const float seconds = Number<float>(flag, value());
      // NaN fails the comparison and infinity exceeds 1, so no separate finiteness test is needed.
      if (!(std::fabs(seconds) <= 1))
        throw std::invalid_argument("--bias expects seconds from -1 to 1");
      cl.bias = seconds;
    } else if (flag == "--sweep") {
      cl.sweep = true;
    } else if (flag == "--jobs") {
      const long n = Number<long>(flag, value());
      // The bounds keep the cast to unsigned exact, and leave 0 to mean one job a core.
      if (n < 1 || n > 1024) throw std::invalid_argument("--jobs expects a count from 1 to 1024");
      cl.jobs = static_cast<unsigned>(n);
    } else if (flag == "--chart") {
      cl.chartFile = value();
      if (cl.chartFile.empty()) throw std::invalid_argument("--chart expects a file");
    } else if (flag == "--help" || flag == "-h") {
      cl.help = true;
    } else {
      throw std::invalid_argument("unknown option \"" + flag + "\"");
    }
  }
  // Stable, so screenshots of one frame keep the order given: frames 30, 10, 10 become 10, 10, 30.
  // The next check needs the sort, as it takes the last element for the latest frame.
  std::stable_sort(cl.screenshots.begin(), cl.screenshots.end(),
                   [](const Screenshot& a, const Screenshot& b) { return a.frame < b.frame; });
  // Without --frames there is no last frame to compare with. With --frames 100 a shot at 100
  // passes and one at 101 is refused.
  if (!cl.screenshots.empty() && cl.frames && cl.screenshots.back().frame > *cl.frames)
    throw std::invalid_argument("--screenshot frame " +
                                std::to_string(cl.screenshots.back().frame) +
                                " comes after the last of --frames " + std::to_string(*cl.frames));
  // Naming the recording itself as --input is accepted, but only when both are spelled alike.
  if (!cl.replayFile.empty() && !cl.inputFile.empty() && cl.inputFile != cl.replayFile)
    throw std::invalid_argument("--replay plays its recording's input; it takes no --input");
  if (cl.watch && cl.headless)
    throw std::invalid_argument(
        "--watch reloads the data of a window run; a headless run has no window to show it in");
  // The same file by any spelling: "./in.txt", a link, a second hard link.
  const auto overInput = [&cl](const std::string& written) {
    // The text is compared first; an empty name on either side means the option was not given and
    // never matches.
    return !written.empty() && !cl.inputFile.empty() &&
           (written == cl.inputFile || platform::Files::SameFile(written, cl.inputFile));
  };
  if (overInput(cl.recordFile))
    throw std::invalid_argument("--record would write over its own --input file \"" + cl.inputFile +
                                "\"");
  for (const Screenshot& shot : cl.screenshots)
    if (overInput(shot.file))
      throw std::invalid_argument("--screenshot would write over the --input file \"" +
                                  cl.inputFile + "\"");
  if (!cl.screenshots.empty() && cl.headless)
    throw std::invalid_argument(
        "--screenshot draws the window's picture; a headless run draws none");
  return cl;
}

}  // namespace app
