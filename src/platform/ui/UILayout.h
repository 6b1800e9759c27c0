#pragma once

#include <span>
#include <vector>

#include "platform/ui/UIRect.h"

namespace platform {

class Scene;
class SceneObject;

// Where a scale of an element and of its UI ancestors moves what lies in its laid-out rect:
// each scale is about the middle of its own element's rect.
struct UIPlacement {
  float scaleX = 1, scaleY = 1, moveX = 0, moveY = 0;
  float X(float x) const { return scaleX * x + moveX; }
  float Y(float y) const { return scaleY * y + moveY; }
};

// One active UI element (a scene object with a UIRect) as it stands on screen.
struct UIElement {
  const SceneObject* object = nullptr;
  // By anchors and offsets alone; children are laid out in it.
  ScreenRect laidOut;
  // The scales of it and its UI ancestors applied.
  UIPlacement placement;
  // Where it is drawn and touched: `laidOut` through `placement`.
  ScreenRect onScreen;
  // The product of the enabled canvas groups on it and above it, each clamped to [0, 1].
  float alpha = 1;
};

// The one layout walk of the UI: every active element of the scenes in drawing order (scenes in
// UI-layer order, parents before children, earlier siblings first, so later ones lie on top).
// Drawing, pointer hit tests and the positions players read all come from it.
class UILayout {
 public:
  UILayout() = default;
  UILayout(std::span<const Scene* const> scenes, float screenWidth, float screenHeight);

  // Lays the scenes out afresh into the same element list, which keeps its room: a layout made
  // again every frame allocates nothing once the list has grown to the UI's size.
  void LayOut(std::span<const Scene* const> scenes, float screenWidth, float screenHeight);

  const std::vector<UIElement>& Elements() const { return elements_; }
  // The topmost element under (x, y) in reference pixels that takes pointer events (a
  // component that handles them, active and enabled); nullptr when none. Opacity plays no part.
  SceneObject* HitTest(float x, float y) const;
  // The element of that object; nullptr when it is not laid out (inactive, or no UIRect).
  const UIElement* Find(const SceneObject& object) const;

 private:
  void Visit(const SceneObject& object, const ScreenRect& parent, float alpha,
             UIPlacement placement);

  std::vector<UIElement> elements_;
};

}  // namespace platform
