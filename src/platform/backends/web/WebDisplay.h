#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/GlRenderer.h"
#include "platform/device/Display.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace platform {

// The page's canvas with a WebGL2 context, drawn by the GL renderer, with the game's sound on
// the browser's audio for as long as it is open. Every finger is its own pointer (its touch
// slot + 1), the mouse is pointer 0; a cancelled touch counts as lifted. The browser's own
// gestures (scrolling, zooming, the long-press menu, mouse events made up after a touch) never
// reach the game. A hidden page or a window without focus is focus lost.
class WebDisplay : public Display {
 public:
  // Throws std::runtime_error when the browser has no WebGL2.
  explicit WebDisplay(const DisplayOptions& options);
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  std::vector<DisplayEvent> PollEvents() override;
  int PixelWidth() const override { return width_; }
  int PixelHeight() const override { return height_; }
  const Font* TextFont() const override { return font_.get(); }
  void Draw(const DrawList& list) override;
  void ForgetImages() override;
  void SaveScreenshot(const std::string& file) override;
  void Present() override {}
  double Now() const override;
  std::size_t LiveGpuObjects() const override;

 private:
  static constexpr int kSlots = 10;

  static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static int OnVisibility(int type, const void* e, void* self);
  static int OnFocus(int type, const void* e, void* self);
  void Pointer(bool down, float x, float y, int pointer);
  void SetFocused(bool focused);
  // The canvas's drawing buffer follows its size on the page times the pixel ratio.
  void FollowCanvasSize();

  int context_ = 0;
  std::unique_ptr<Font> font_;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<DisplayEvent> events_;
  // The browser's identifier of the finger in each slot; -1 for a free slot.
  std::array<long, kSlots> slots_{};
  bool mouseDown_ = false;
  bool focused_ = true;
  bool visible_ = true;
  bool windowFocused_ = true;
  int width_ = 0, height_ = 0;
  double cssWidth_ = 1, cssHeight_ = 1;
};

}  // namespace platform
