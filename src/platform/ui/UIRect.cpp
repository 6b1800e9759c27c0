#include "platform/ui/UIRect.h"

#include "platform/object/SceneObject.h"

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

ScreenRect UIRect::ScreenRectOn(float screenWidth, float screenHeight) const {
  std::vector<const UIRect*> chain;
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    if (const auto* r = o->GetComponent<UIRect>()) chain.push_back(r);
  ScreenRect rect{0, 0, screenWidth, screenHeight};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->Compute(rect);
  return rect;
}

}  // namespace platform
