#include "platform/render/Camera.h"

#include <cmath>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fov", &Camera::fov_);
  t.Field("near", &Camera::near_);
  t.Field("far", &Camera::far_);
  t.Field("background", &Camera::background_);
  t.Field("minAspect", &Camera::minAspect_);
}

float Camera::FovFor(float aspect) const {
  if (!(minAspect_ > 0) || !(aspect > 0) || aspect >= minAspect_) return fov_;
  const float half = std::tan(fov_ * kDegToRad / 2) * minAspect_ / aspect;
  return 2 * std::atan(half) * kRadToDeg;
}

}  // namespace platform
