#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

// Triangles of a built-in mesh: interleaved position and normal (6 floats a vertex). Each
// triangle's edges (b - a) x (c - a) point out of the mesh.
struct MeshGeometry {
  std::vector<float> vertices;
  std::vector<std::uint16_t> indices;
};

// Sizes, in the object's own units: cube 1 on a side; sphere 1 across; cylinder 1 across and
// 2 high; cone 1 across and 1 high; torus 1 across its outer edge, 0.3 thick; plane 10 by 10
// facing up. All centred on the origin.
MeshGeometry BuildMesh(Mesh mesh);

}  // namespace platform
