/*
 * Registers the camera component and binds its view settings to the names data uses.
 */
#include "platform/render/Camera.h"

namespace platform {

TF_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fov", &Camera::fov_);
  t.Field("near", &Camera::near_);
  t.Field("far", &Camera::far_);
  t.Field("background", &Camera::background_);
}

}  // namespace platform
