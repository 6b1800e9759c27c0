#pragma once

#include <string>
#include <vector>

#include "platform/ui/Pointer.h"

namespace app {

// The headless input file: one event a line, "<frame> down|up [x y [pointer]]",
// "<frame> focus lost|gained", "<frame> quit"; '#' starts a comment.
struct InputEvent {
  enum class Kind { Pointer, Focus, Quit };
  long frame = 0;
  Kind kind = Kind::Pointer;
  platform::PointerEvent pointer;
  bool focused = false;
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

}  // namespace app
