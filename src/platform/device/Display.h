#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Pointer.h"

namespace platform {

class Engine;

// Something that happened to the window since the last poll.
struct DisplayEvent {
  enum class Kind { Pointer, Focus, Close };
  Kind kind = Kind::Pointer;
  PointerEvent pointer;
  bool focused = true;
};

struct DisplayOptions {
  int width = 540;
  int height = 960;
  // The application names the window and leads each line its back end writes to stderr.
  std::string title;
  std::string messagePrefix;
  // Where a font override (fonts/Text.ttf) is looked for.
  std::string dataDir;
  // Off for frame-time measurements, so the figure is the work and not the wait for the screen.
  bool vsync = true;
};

// A window the game is drawn in. The window loop polls it, draws into it once a frame and then
// presents; drawing only reads the engine's scenes.
class Display {
 public:
  virtual ~Display() = default;
  virtual std::vector<DisplayEvent> PollEvents() = 0;
  // Drawable size in pixels; the UI's reference screen follows its shape.
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
  virtual void Draw(const Engine& engine) = 0;
  // Draws `text` on a panel over what the last Draw produced: a word for whoever runs the game,
  // not part of it (the data error of a watched data directory). Lines end at '\n'.
  virtual void DrawNotice(const std::string& text) = 0;
  // Image files are read again when next drawn: the data they belong to was reloaded.
  virtual void ForgetImages() = 0;
  // Writes what the last Draw produced to a PNG; throws std::runtime_error naming the file.
  virtual void SaveScreenshot(const std::string& file) = 0;
  virtual void Present() = 0;
  // Seconds on a steady clock.
  virtual double Now() const = 0;
  // GL objects alive now (buffers, textures, programs), to show none leak; the one texture kept
  // for each image file shown so far is left out.
  virtual std::size_t LiveGpuObjects() const = 0;
};

}  // namespace platform
