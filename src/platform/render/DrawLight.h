#pragma once

#include "platform/base/Math.h"

namespace platform {

// How the world is lit: a face shows its colour times (ambient + light x its turn towards
// `toLight`). Without a light every face shows its colour flat.
struct DrawLight {
  Vector3 toLight{0, 1, 0};
  Color light{0, 0, 0, 1};
  float ambient = 1;
};

}  // namespace platform
