/*
 * Describes an element's anchors and offsets as data fields and computes its rect from its
 * parent's.
 */
#include "platform/ui/UIRect.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(UIRect);

void UIRect::Describe(TypeBuilder<UIRect>& t) {
  t.Field("anchorMin", &UIRect::anchorMin)
      .Explain("the top left corner, from the top left of the parent element (or the screen)",
               "fraction of the parent's width and height");
  t.Field("anchorMax", &UIRect::anchorMax)
      .Explain("the bottom right corner, from the top left of the parent element (or the screen)",
               "fraction of the parent's width and height");
  t.Field("offsetMin", &UIRect::offsetMin)
      .Explain("added to the top left corner", "pixels of the 540 x 960 reference screen");
  t.Field("offsetMax", &UIRect::offsetMax)
      .Explain("added to the bottom right corner", "pixels of the 540 x 960 reference screen");
}

ScreenRect UIRect::Compute(const ScreenRect& p) const {
  const float w = p.right - p.left;
  const float h = p.bottom - p.top;
  // In a parent from 0 to 540, x anchors of 0.5 with offsets -50 and 50 give 220 to 320. Equal
  // anchors thus leave the size to the offsets alone. Nothing is clamped, so an element may reach
  // outside its parent.
  return {p.left + anchorMin.x * w + offsetMin.x, p.top + anchorMin.y * h + offsetMin.y,
          p.left + anchorMax.x * w + offsetMax.x, p.top + anchorMax.y * h + offsetMax.y};
}

}  // namespace platform
