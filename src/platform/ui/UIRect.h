#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"

namespace platform {

// A rectangle on screen in reference pixels (540 wide at a 9:16 screen, 960 high), from the top
// left.
struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(float x, float y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// Places a UI element by anchors (fractions of the parent's rect) and pixel offsets.
class UIRect final : public Component {
 public:
  UIRect() : Component(ForUiLayout{}) {}
  static void Describe(TypeBuilder<UIRect>& t);

  // Its rect by anchors and offsets inside its parent's; UILayout applies scales.
  ScreenRect Compute(const ScreenRect& parent) const;

  Vector3 anchorMin{0, 0, 0};
  Vector3 anchorMax{1, 1, 0};
  Vector3 offsetMin{0, 0, 0};
  Vector3 offsetMax{0, 0, 0};
};

}  // namespace platform
