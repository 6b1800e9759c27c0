#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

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
