/*
 * Flattens the scene trees into one list of UI elements, then answers hit tests and lookups from
 * that list. Visit carries three things down the tree: the parent's unscaled rect, the opacity so
 * far and the scales so far. The list holds plain pointers to scene objects, so it must be laid
 * out again once objects are destroyed or moved.
 */
#include "platform/ui/UILayout.h"

#include <algorithm>

#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeTest.h"
#include "platform/object/WalkObjects.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Pointer.h"

namespace platform {

UILayout::UILayout(std::span<const Scene* const> scenes, float screenWidth, float screenHeight) {
  LayOut(scenes, screenWidth, screenHeight);
}

void UILayout::LayOut(std::span<const Scene* const> scenes, float screenWidth, float screenHeight) {
  elements_.clear();
  const ScreenRect screen{0, 0, screenWidth, screenHeight};
  for (const Scene* scene : scenes)
    if (scene->HasUiBelow())
      WalkObjects(scene->Roots(), [&](const SceneObject& root) { Visit(root, screen, 1, {}); });
}

void UILayout::Visit(const SceneObject& object, const ScreenRect& parent, float alpha,
                     UIPlacement placement) {
  // Returning here drops the whole subtree, not just this object.
  if (!object.HasUiBelow() || !object.IsActiveInHierarchy() || object.IsDestroyed()) return;
  ScreenRect rect = parent;
  // Both looked for in one pass over the components: an object above the UI has neither.
  const CanvasGroup* group = nullptr;
  const UIRect* ui = nullptr;
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    if (!group && IsA<CanvasGroup>(*c))
      group = static_cast<const CanvasGroup*>(c.get());
    else if (!ui && IsA<UIRect>(*c))
      ui = static_cast<const UIRect*>(c.get());
  }
  // A disabled group leaves the inherited opacity alone; 0.5 under 0.5 gives 0.25.
  if (group && group->IsEnabled()) alpha *= math::Clamp01(group->Alpha());
  if (ui) {
    rect = ui->Compute(parent);
    const Vector3 scale = object.GetTransform().LocalScale();
    if (scale.x != 1 || scale.y != 1) {
      const float midX = (rect.left + rect.right) / 2, midY = (rect.top + rect.bottom) / 2;
      // The move is updated before the scale because it needs the ancestors' scale alone. A rect
      // from 100 to 200 scaled by 2 has its middle at 150, so the move is -150: the edges land on
      // 50 and 250 and the middle stays.
      placement.moveX += placement.scaleX * midX * (1 - scale.x);
      placement.moveY += placement.scaleY * midY * (1 - scale.y);
      placement.scaleX *= scale.x;
      placement.scaleY *= scale.y;
    }
    const ScreenRect onScreen{placement.X(rect.left), placement.Y(rect.top),
                              placement.X(rect.right), placement.Y(rect.bottom)};
    elements_.push_back(UIElement{&object, rect, placement, onScreen, alpha});
  }
  // Children get the unscaled rect, since the placement already carries the scales; passing the
  // scaled one would apply them twice. Without a UIRect the parent's rect passes through.
  for (const auto& child : object.Children()) Visit(*child, rect, alpha, placement);
}

SceneObject* UILayout::HitTest(float x, float y) const {
  // Walks backwards because later elements are drawn on top. One without an active handler lets
  // the pointer through to those below it.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    const ScreenRect& r = it->onScreen;
    // A mirroring scale swaps the sides.
    const ScreenRect touched{std::min(r.left, r.right), std::min(r.top, r.bottom),
                             std::max(r.left, r.right), std::max(r.top, r.bottom)};
    if (!touched.Contains(x, y)) continue;
    for (const auto& c : it->object->Components())
      if (dynamic_cast<IPointerHandler*>(c.get()) && c->IsActiveAndEnabled())
        return const_cast<SceneObject*>(it->object);
  }
  return nullptr;
}

const UIElement* UILayout::Find(const SceneObject& object) const {
  for (const UIElement& e : elements_)
    if (e.object == &object) return &e;
  return nullptr;
}

}  // namespace platform
