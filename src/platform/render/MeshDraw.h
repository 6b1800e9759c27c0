#pragma once

#include "platform/base/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

// One built-in mesh at its world pose in one colour.
struct MeshDraw {
  Mesh mesh = Mesh::Cube;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  Color color;
  // Blended over what lies behind it, so drawn after every solid mesh.
  bool seeThrough = false;
};

}  // namespace platform
