#include "platform/ui/UIRect.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(UIRect);

void UIRect::Describe(TypeBuilder<UIRect>& t) {
  t.Field("anchorMin", &UIRect::anchorMin);
  t.Field("anchorMax", &UIRect::anchorMax);
  t.Field("offsetMin", &UIRect::offsetMin);
  t.Field("offsetMax", &UIRect::offsetMax);
}

ScreenRect UIRect::Compute(const ScreenRect& p) const {
  const float w = p.right - p.left;
  const float h = p.bottom - p.top;
  return {p.left + anchorMin.x * w + offsetMin.x, p.top + anchorMin.y * h + offsetMin.y,
          p.left + anchorMax.x * w + offsetMax.x, p.top + anchorMax.y * h + offsetMax.y};
}

}  // namespace platform
