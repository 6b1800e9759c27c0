#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "platform/base/Files.h"
#include "platform/ui/Pointer.h"

namespace app {

struct CommandLine;

// One event as a line of the input script.
std::string InputLine(const InputEvent& event);

// The comment lines a recording starts with: how the run was started and the save it began
// with, which replay it headless to the same trace. `saveDir` is listed as it is now.
std::string RecordingHeader(const CommandLine& cl, const std::string& saveDir);

// What a recording's header says of the run it recorded: the words that replay it after
// "toyfactory" ("SAVE" standing for the save folder) and the save files the run began with.
struct RecordedRun {
  std::vector<std::string> args;
  // Path in the save folder, then the file's whole text.
  std::vector<std::pair<std::string, std::string>> saves;
};

// Reads RecordingHeader back. Throws std::invalid_argument naming the file and what it lacks:
// the replay line, a save file's text (one too large or not text to be shown), or a save path
// that would leave the save folder.
RecordedRun ReadRecordingHeader(const std::string& text, const std::string& fileName);

// `--record FILE`: writes what the player did (touches, focus changes, the end of the run) as
// an input script while the run goes on, so a run that crashes still leaves what led up to it.
class Recorder {
 public:
  // Writes the header; throws std::runtime_error naming the file and the reason when it cannot
  // be written.
  Recorder(const std::string& file, const CommandLine& cl);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void Record(long frame, const InputEvent& event);
  void Pointer(long frame, const platform::PointerEvent& pointer);
  void Focus(long frame, bool focused);
  // The game time the window's clock gave `frame`: a dt line when it differs from the last.
  void FrameTime(long frame, float seconds);
  // A comment line: something the replay cannot repeat happened after `frame`.
  void Note(long frame, const std::string& text);
  // The run ended after `lastFrame`: its quit line, unless the input quit already.
  void Finish(long lastFrame);

  // False once a line could not be written (a full disk); the complaint names the file.
  bool Written() const { return complaint_.empty(); }
  const std::string& Complaint() const { return complaint_; }

 private:
  void Write(const std::string& text);

  std::string file_;
  std::unique_ptr<platform::OutputFile> out_;
  std::string complaint_;
  bool quit_ = false;
  std::optional<float> frameTime_;
};

}  // namespace app
