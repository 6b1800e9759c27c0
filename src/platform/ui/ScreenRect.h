#pragma once

namespace platform {

// A rectangle on screen in reference pixels (540 wide at a 9:16 screen, 960 high), from the top
// left.
struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(float x, float y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

}  // namespace platform
