#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace platform {

// A colour that renderers draw with; shared until a renderer takes its own copy.
class Material : public Asset {
 public:
  static void Describe(TypeBuilder<Material>& t);
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }

 private:
  Color color_{1, 1, 1, 1};
};

}  // namespace platform
