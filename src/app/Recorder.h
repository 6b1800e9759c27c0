#pragma once

#include <fstream>
#include <iosfwd>
#include <string>

#include "app/InputScript.h"
#include "platform/ui/Pointer.h"

namespace app {

struct CommandLine;

// One event as a line of the input script.
std::string InputLine(const InputEvent& event);

// The comment lines a recording starts with: how the run was started and the save it began
// with, which replay it headless to the same trace. `saveDir` is listed as it is now.
std::string RecordingHeader(const CommandLine& cl, const std::string& saveDir);

// `--record FILE`: writes what the player did (touches, focus changes, the end of the run) as
// an input script while the run goes on, so a run that crashes still leaves what led up to it.
class Recorder {
 public:
  // Writes the header; throws std::runtime_error naming the file when it cannot be written.
  Recorder(const std::string& file, const CommandLine& cl);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void Record(long frame, const InputEvent& event);
  void Pointer(long frame, const platform::PointerEvent& pointer);
  void Focus(long frame, bool focused);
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
  std::ofstream out_;
  std::string complaint_;
  bool quit_ = false;
};

}  // namespace app
