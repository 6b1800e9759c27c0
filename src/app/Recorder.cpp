/*
 * Writes a run's input as a script that can be played again, and reads the top of such a script
 * back. Recorder builds the header from the command line and the save directory, opens the file,
 * then appends a line per event; Pointer, Focus, FrameTime and Finish pass their events through
 * Record, and all text leaves through Write. ReadRecordingHeader parses what RecordingHeader and
 * SaveLines produce, so their wording and quoting must change together. After a quit event or a
 * failed write no further line is added.
 */
#include "app/Recorder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "platform/base/Files.h"
#include "platform/base/FloatText.h"

namespace app {

namespace {
// A save file is shown in the header when it is this small, as the game's records are.
constexpr std::uintmax_t kLargestShownSave = 4096;

// A path or file text in a comment line: a line break in it would end the comment and turn the
// rest into input lines, so every control character is shown as '?'.
std::string OneLine(std::string text) {
  // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and so below
  // 0x20 where char is signed.
  std::replace_if(
      text.begin(), text.end(),
      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }, '?');
  return text;
}

// A word as a POSIX shell reads it back.
std::string ShellWord(const std::string& word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("/._-+=:,@").find(c) != std::string_view::npos;
  });
  if (plain) return word;
  std::string quoted = "'";
  // A quote cannot stand inside single quotes, so each one closes them, adds an escaped quote and
  // opens them again: it's becomes 'it'\''s'.
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

const char* PlatformName(platform::RuntimePlatform p) {
  switch (p) {
    case platform::RuntimePlatform::Android:
      return "android";
    case platform::RuntimePlatform::IOS:
      return "ios";
    case platform::RuntimePlatform::Other:
      break;
  }
  return "other";
}

// The replay may be started from another folder, so the path must not depend on the current one:
// ../data seen from /work/run becomes /work/data. If that fails the path stays as given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// "# save <path> <text>" for each file of the save directory, in name order.
std::string SaveLines(const std::string& saveDir) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  // A directory that does not exist yet sets ec and leaves the list empty, which RecordingHeader
  // words as a run without a save.
  std::error_code ec;
  for (fs::recursive_directory_iterator it(saveDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  std::string lines;
  for (const fs::path& file : files) {
    const std::string name = OneLine(file.lexically_relative(saveDir).generic_string());
    const std::uintmax_t size = fs::file_size(file, ec);
    std::optional<std::string> text;
    if (!ec && size <= kLargestShownSave) text = platform::Files::ReadAllText(file.string());
    // Any control character, a final line break included, keeps the text out, since a save has
    // just one comment line.
    const bool shown = text && std::none_of(text->begin(), text->end(), [](char c) {
                         return static_cast<unsigned char>(c) < 0x20;
                       });
    // file_size returns the largest uintmax_t on failure, so 0 is printed then.
    // ReadRecordingHeader refuses the form in parentheses.
    lines += "# save " + name + " " +
             (shown ? *text : "(" + std::to_string(ec ? 0 : size) + " bytes, not shown)") + "\n";
  }
  return lines;
}
}  // namespace

std::string InputLine(const InputEvent& event) {
  std::string line = std::to_string(event.frame) + " ";
  switch (event.kind) {
    case InputEvent::Kind::Quit:
      return line + "quit";
    case InputEvent::Kind::Focus:
      return line + "focus " + (event.focused ? "gained" : "lost");
    case InputEvent::Kind::FrameTime:
      return line + "dt " + platform::ShortestFloatText(event.seconds);
    case InputEvent::Kind::Pointer:
      break;
  }
  const platform::PointerEvent& p = event.pointer;
  line += p.kind == platform::PointerEvent::Kind::Down ? "down " : "up ";
  line += platform::ShortestFloatText(p.x) + " " + platform::ShortestFloatText(p.y);
  // Id 0 is left out: pointer 0 ends the line after y, pointer 1 adds " 1".
  if (p.pointer != 0) line += " " + std::to_string(p.pointer);
  return line;
}

std::string RecordingHeader(const CommandLine& cl, const std::string& saveDir) {
  std::vector<std::string> words{"toyfactory", "--headless", "--trace", "--data",
                                 Absolute(cl.dataDir)};
  if (!cl.scene.empty()) words.insert(words.end(), {"--scene", cl.scene});
  words.insert(words.end(),
               {"--seed", std::to_string(cl.seed), "--dt", platform::ShortestFloatText(cl.dt),
                "--platform", PlatformName(cl.platform)});
  if (cl.autoplay) words.emplace_back("--autoplay");
  // SAVE is a placeholder that Runner::ReplayArgs swaps for a temporary folder; it also puts the
  // file being replayed in place of this --input path.
  words.insert(words.end(), {"--save-dir", "SAVE", "--input", Absolute(cl.recordFile)});
  std::string replay;
  for (const std::string& w : words) replay += (replay.empty() ? "" : " ") + ShellWord(w);

  std::string header =
      "# Input recorded by toyfactory --record: one event a line, frames counted from 1.\n"
      "# Replayed headless it gives the trace of the recorded run:\n"
      "#   " +
      OneLine(replay) + "\n";
  const std::string saves = SaveLines(saveDir);
  if (saves.empty())
    header += "# with SAVE a fresh directory: the run began without a save.\n";
  else
    header +=
        "# with SAVE a fresh directory holding the save the run began with (path, then the\n"
        "# file's whole text, no newline at its end):\n" +
        saves;
  return header;
}

namespace {
constexpr std::string_view kReplayLead = "#   toyfactory ";
constexpr std::string_view kSaveLead = "# save ";

// The words of a line as ShellWord wrote them.
std::optional<std::vector<std::string>> ShellWords(std::string_view line) {
  // Only a space ends a word, so adjoining pieces add up: 'it'\''s' gives it, then the escaped
  // quote, then s. The result is nullopt when a quote is never closed.
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word += line.substr(i + 1, close - i - 1);
      i = close;
      // Set even for '', so that an empty word is kept, while a run of spaces adds none.
      inWord = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      word += line[++i];
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}
}  // namespace

RecordedRun ReadRecordingHeader(const std::string& text, const std::string& fileName) {
  RecordedRun run;
  bool replayLine = false;
  std::istringstream lines(text);
  // The first line without # ends the header, so the events after it are not looked at.
  for (std::string line; std::getline(lines, line) && line.starts_with("#");) {
    const auto fail = [&](const std::string& why) {
      throw std::invalid_argument(fileName + ": " + why);
    };
    if (line.starts_with(kReplayLead) && !replayLine) {
      const auto words = ShellWords(std::string_view(line).substr(kReplayLead.size()));
      if (!words) fail("its replay line has an unclosed quote");
      // Only what RecordingHeader writes: a recording from elsewhere must not make its replay
      // write files (--record, --screenshot, --chart) or run a tool.
      static const std::set<std::string, std::less<>> kFlags{"--headless", "--trace", "--autoplay"},
          kWithValue{"--data", "--scene", "--seed", "--dt", "--platform", "--save-dir", "--input"};
      // A value is skipped without a look at it. A flag that needs one but ends the line falls
      // through to the refusal.
      for (std::size_t i = 0; i < words->size(); ++i) {
        const std::string& word = (*words)[i];
        if (kWithValue.count(word) && i + 1 < words->size())
          ++i;
        else if (!kFlags.count(word))
          fail("its replay line has \"" + word + "\", which a replay does not take");
      }
      run.args = *words;
      replayLine = true;
    } else if (line.starts_with(kSaveLead)) {
      // The name ends at the first space and the rest is the text: "a.txt one two" gives a.txt and
      // "one two". An empty file gives an empty text.
      const std::string rest = line.substr(kSaveLead.size());
      const std::size_t space = rest.find(' ');
      const std::string name = rest.substr(0, space);
      const std::string saved = space == std::string::npos ? "" : rest.substr(space + 1);
      const std::filesystem::path path(name);
      // Runner joins the name to the replay's save folder and writes there, so the name must stay
      // below it. A .. part is refused anywhere, even in a/../b, which would not leave.
      bool leaves = name.empty() || path.is_absolute();
      for (const auto& part : path) leaves = leaves || part == "..";
      if (leaves) fail("its save \"" + name + "\" is no file inside a save folder");
      if (saved.starts_with("(") && saved.ends_with(" bytes, not shown)"))
        fail("its save \"" + name + "\" is not in it " + saved.substr(saved.find('(')) +
             "; replay it by its replay line with that save by hand");
      run.saves.emplace_back(name, saved);
    }
  }
  if (!replayLine)
    throw std::invalid_argument(fileName + ": no \"#   toyfactory\" replay line in its header");
  return run;
}

Recorder::Recorder(const std::string& file, const CommandLine& cl) : file_(file) {
  // Written before the game reads or writes its save, so the listed save is the one it starts
  // from.
  const std::string header = RecordingHeader(cl, cl.saveDir);
  try {
    out_ = std::make_unique<platform::OutputFile>(file);
  } catch (const std::runtime_error& e) {
    // The writer's line names the file as this one does: keep its reason only.
    std::string reason = e.what();
    if (const std::string named = "cannot write '" + file + "': "; reason.starts_with(named))
      reason.erase(0, named.size());
    throw std::runtime_error("the recording " + file + " cannot be written: " + reason);
  }
  Write(header);
  if (!Written()) throw std::runtime_error(complaint_);
}

// The one way for events into the file. `frame` replaces the event's own number, and events after
// a quit are dropped, so the quit line is the last.
void Recorder::Record(long frame, const InputEvent& event) {
  if (quit_) return;
  // A dt handed on from a script counts as the last one written, so FrameTime does not repeat it.
  if (event.kind == InputEvent::Kind::FrameTime) frameTime_ = event.seconds;
  InputEvent e = event;
  e.frame = frame;
  quit_ = e.kind == InputEvent::Kind::Quit;
  Write(InputLine(e) + "\n");
}

void Recorder::Pointer(long frame, const platform::PointerEvent& pointer) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.pointer = pointer;
  Record(frame, e);
}

void Recorder::Focus(long frame, bool focused) {
  InputEvent e;
  e.kind = InputEvent::Kind::Focus;
  e.focused = focused;
  Record(frame, e);
}

void Recorder::FrameTime(long frame, float seconds) {
  // An empty frameTime_ equals no number, so the first call writes a dt line. Times 0.02, 0.02 and
  // 0.03 for frames 1 to 3 give lines for frames 1 and 3.
  if (frameTime_ == seconds) return;
  frameTime_ = seconds;
  InputEvent e;
  e.kind = InputEvent::Kind::FrameTime;
  e.seconds = seconds;
  Record(frame, e);
}

void Recorder::Note(long frame, const std::string& text) {
  if (!quit_) Write("# after frame " + std::to_string(frame) + ": " + OneLine(text) + "\n");
}

void Recorder::Finish(long lastFrame) {
  if (quit_) return;
  // Frames count from 1, so a quit line would have no frame to name.
  if (lastFrame < 1) {
    Write("# the run ended before its first frame\n");
    return;
  }
  InputEvent e;
  e.kind = InputEvent::Kind::Quit;
  Record(lastFrame, e);
}

void Recorder::Write(const std::string& text) {
  // The first failure stays as the complaint, and nothing is written after the gap it left.
  if (!Written()) return;
  // Each line goes out at once: what a crash interrupts is already on disk.
  if (!out_->Write(text))
    complaint_ = "the recording " + file_ + " could not be written whole: " + out_->Error();
}

}  // namespace app
