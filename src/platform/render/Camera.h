#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// A perspective view from its object along its forward axis.
class Camera final : public Component {
 public:
  static void Describe(TypeBuilder<Camera>& t);
  float Fov() const { return fov_; }
  // The vertical field of view on a screen of `aspect` (width over height): on a screen
  // narrower than `minAspect` it widens, so that what the camera shows across at that aspect
  // still shows whole.
  float FovFor(float aspect) const;
  float Near() const { return near_; }
  float Far() const { return far_; }
  Color Background() const { return background_; }

 private:
  float fov_ = 40;
  float near_ = 0.1f;
  float far_ = 100;
  // 0: the field of view is the same on every screen.
  float minAspect_ = 0;
  Color background_{0.55f, 0.78f, 0.95f, 1};
};

}  // namespace platform
