#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Pointer.h"

namespace platform {
class Engine;
}

namespace app {

class Recorder;

// The headless input file: one event a line, "<frame> down|up [x y [pointer]]",
// "<frame> focus lost|gained", "<frame> dt <seconds>" (the game time of that frame and the
// next ones, as a window run recorded it), "<frame> quit"; '#' starts a comment.
struct InputEvent {
  enum class Kind { Pointer, Focus, FrameTime, Quit };
  long frame = 0;
  Kind kind = Kind::Pointer;
  platform::PointerEvent pointer;
  bool focused = false;
  float seconds = 0;  // of a FrameTime
};

class InputScript {
 public:
  // Throws std::invalid_argument naming the file and line.
  static InputScript Parse(const std::string& text, const std::string& fileName);
  static InputScript Load(const std::string& path);

  const std::vector<InputEvent>& Events() const { return events_; }

 private:
  std::vector<InputEvent> events_;
};

// The script a run reads frame by frame, held by reference: it must outlive the run. Made from a
// script that has a name, never from a temporary one, which would be gone by the first frame (that
// does not compile), so every loop that takes one gets the guard.
class ScriptRef {
 public:
  // Implicit, so a run is begun on a script as it is.
  ScriptRef(const std::vector<InputEvent>& events) : events_(&events) {}  // NOLINT
  ScriptRef(std::vector<InputEvent>&& events) = delete;

  const std::vector<InputEvent>& Events() const { return *events_; }

 private:
  const std::vector<InputEvent>* events_;
};

// Hands a script's events to the engine frame by frame: the one way the headless and the window
// loops deliver an input script.
class InputCursor {
 public:
  InputCursor() = default;
  explicit InputCursor(ScriptRef script) : events_(&script.Events()) {}

  // Queues the pointer and focus events of `frame` on the engine; true when the script quits in
  // that frame.
  bool Deliver(long frame, platform::Engine& engine);
  // Whether the script quits at some frame (a run without a frame limit then ends there).
  bool HasQuit() const;
  // The frame of the script's last event; 0 for a script without any.
  long LastFrame() const;
  // The game time of the frames from the last delivered dt line on; none before the first.
  std::optional<float> FrameTime() const { return frameTime_; }
  // Each delivered event is also recorded there (nullptr: none); it must outlive the cursor.
  void RecordTo(Recorder* recorder) { recorder_ = recorder; }

 private:
  const std::vector<InputEvent>* events_ = nullptr;
  Recorder* recorder_ = nullptr;
  std::size_t next_ = 0;
  std::optional<float> frameTime_;
};

}  // namespace app
