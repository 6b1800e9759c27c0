#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// A directional light shining along its object's forward axis.
class Light final : public Component {
 public:
  static void Describe(TypeBuilder<Light>& t);
  Color GetColor() const { return color_; }
  float Intensity() const { return intensity_; }

 private:
  Color color_{1, 1, 1, 1};
  float intensity_ = 1;
};

}  // namespace platform
