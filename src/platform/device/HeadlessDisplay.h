#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/device/Display.h"
#include "platform/render/BoxFont.h"
#include "platform/render/DrawList.h"

namespace platform {

// The stand-in for a window where there is none: it keeps the last draw list it was handed,
// so a test can compare what a frame would draw against what it expects. It has no events and
// no pixels.
class HeadlessDisplay : public Display {
 public:
  // Kept: the loop draws each frame and the last list is kept for a test to read. Unseen: a run
  // without a window, which the loop builds no draw list for.
  enum class Lists { Kept, Unseen };

  // Labels are laid out in the stand-in box font.
  explicit HeadlessDisplay(int pixelWidth = 540, int pixelHeight = 960, Lists lists = Lists::Kept)
      : width_(pixelWidth), height_(pixelHeight), lists_(lists) {}
  explicit HeadlessDisplay(Lists lists) : HeadlessDisplay(540, 960, lists) {}

  std::vector<DisplayEvent> PollEvents() override { return {}; }
  int PixelWidth() const override { return width_; }
  int PixelHeight() const override { return height_; }
  const Font* TextFont() const override { return &font_; }
  bool Shows() const override { return lists_ == Lists::Kept; }
  void Draw(const DrawList& list) override;
  // It reads no image files, so it has none to forget.
  void ForgetImages() override {}
  // Throws std::runtime_error naming the file: there is no picture to save.
  void SaveScreenshot(const std::string& file) override;
  void Present() override {}
  double Now() const override;
  std::size_t LiveGpuObjects() const override { return 0; }

  // The list of the last Draw, and how many there were.
  const DrawList& Drawn() const { return drawn_; }
  long Draws() const { return draws_; }

 private:
  int width_, height_;
  Lists lists_;
  Font font_ = BoxFont();
  DrawList drawn_;
  long draws_ = 0;
};

}  // namespace platform
