#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Pointer.h"

namespace platform {

class Font;
struct DrawList;

// Something that happened to the window since the last poll.
struct DisplayEvent {
  enum class Kind { Pointer, Focus, Close };
  Kind kind = Kind::Pointer;
  PointerEvent pointer;
  bool focused = true;
};

// Where a back end's lines go: off the trace, to the application's error stream, each led by
// its message prefix, which the back end never writes itself.
using BackendLog = std::function<void(std::string_view line)>;

struct DisplayOptions {
  int width = 540;
  int height = 960;
  // The application names the window and hears each line its back end writes; empty: nobody.
  std::string title;
  BackendLog log;
  // Where a font override (fonts/Text.ttf) is looked for.
  std::string dataDir;
  // Off for frame-time measurements, so the figure is the work and not the wait for the screen.
  bool vsync = true;
};

// A window the game is drawn in. The window loop polls it, hands it each frame's draw list
// and then presents; it knows nothing of the scenes the list was built from.
class Display {
 public:
  virtual ~Display() = default;
  virtual std::vector<DisplayEvent> PollEvents() = 0;
  // Drawable size in pixels; the UI's reference screen follows its shape.
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  // The face it draws labels in: the window loop lays glyphs out with it. Nullptr: none.
  virtual const Font* TextFont() const = 0;
  // Whether what is drawn is seen: the loop builds no list for a display that shows nothing.
  virtual bool Shows() const { return true; }
  virtual void Draw(const DrawList& list) = 0;
  // Image files are read again when next drawn: the data they belong to was reloaded.
  virtual void ForgetImages() = 0;
  // Writes what the last Draw produced to a PNG; throws std::runtime_error naming the file.
  virtual void SaveScreenshot(const std::string& file) = 0;
  virtual void Present() = 0;
  // Seconds on a steady clock.
  virtual double Now() const = 0;
  // GL objects alive now (buffers, textures, programs), to show none leak; the one texture cached
  // for each image file shown so far is left out.
  virtual std::size_t LiveGpuObjects() const = 0;
};

}  // namespace platform
