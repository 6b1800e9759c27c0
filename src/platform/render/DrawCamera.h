#pragma once

#include "platform/base/Math.h"

namespace platform {

// The eye the world is drawn from: a perspective view from the camera's object along its
// forward axis.
struct DrawCamera {
  Vector3 position;
  Quaternion rotation;
  // The eye's right and up, which particles face it along.
  Vector3 right, up;
  float fov = 40, near = 0.1f, far = 100;
};

}  // namespace platform
