/*
 * Describes the camera's settings to the type system and works out the vertical field of view for
 * a given screen shape.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fov", &Camera::fov_).Explain("the vertical field of view", "degrees");
  t.Field("near", &Camera::near_).Explain("nothing nearer than this is drawn", "metres");
  t.Field("far", &Camera::far_).Explain("nothing farther than this is drawn", "metres");
  t.Field("background", &Camera::background_).Explain("the colour behind everything drawn");
  t.Field("minAspect", &Camera::minAspect_)
      .Explain(
          "on a screen narrower than this the vertical field of view widens so that what shows "
          "across at this aspect still shows; 0: off",
          "width over height");
}

float Camera::FovFor(float aspect) const {
  // The negated tests also send NaN to the plain field of view.
  if (!(minAspect_ > 0) || !(aspect > 0) || aspect >= minAspect_) return fov_;
  // Half the height grows as the aspect shrinks, keeping the width: 90 degrees with minAspect 1 on
  // aspect 0.5 turns 1 into 2, about 127 degrees.
  const float half = std::tan(fov_ * kDegToRad / 2) * minAspect_ / aspect;
  return 2 * std::atan(half) * kRadToDeg;
}

}  // namespace platform
