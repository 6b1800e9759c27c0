#pragma once

#include "platform/base/Math.h"

namespace platform {

// One particle: a round quad facing the camera, centred on `position`, faded as it ages.
struct ParticleDraw {
  Vector3 position;
  float halfSize = 0;
  Color color;
};

}  // namespace platform
