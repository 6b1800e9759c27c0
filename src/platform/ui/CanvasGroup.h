#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// Opacity of a UI element and everything below it.
class CanvasGroup final : public Component {
 public:
  CanvasGroup() : Component(ForUiLayout{}) {}
  static void Describe(TypeBuilder<CanvasGroup>& t);
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }

 private:
  float alpha_ = 1;
};

}  // namespace platform
