/*
 * Builds the triangles of the built-in shapes from formulas. BuildMesh picks a shape function,
 * which feeds a MeshWriter: flat faces go in as quads, curved ones as grids over (u, v) and end
 * caps as discs, and Take hands over the result. The order of corners matters throughout, since it
 * decides which way a triangle faces.
 */
#include "platform/backends/BuiltinMeshes.h"

#include <cmath>

#include "platform/base/Math.h"

namespace platform {

namespace {

constexpr int kSegments = 28;

class MeshWriter {
 public:
  // Normalises here, so a surface need only give the normal's direction, as the cone does. Indices
  // are 16 bits wide, which is ample: the largest grids, 14 by 28, have 15 * 29 = 435 vertices.
  std::uint16_t Vertex(Vector3 p, Vector3 n) {
    const Vector3 unit = n.Normalized();
    geometry_.vertices.insert(geometry_.vertices.end(), {p.x, p.y, p.z, unit.x, unit.y, unit.z});
    return next_++;
  }
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    geometry_.indices.insert(geometry_.indices.end(), {a, b, c});
  }
  void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A grid of (rows + 1) x (cols + 1) vertices from a surface function of (u, v) in [0, 1].
  template <class Surface>
  void Grid(int rows, int cols, Surface surface) {
    const auto first = next_;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        Vector3 p, n;
        surface(static_cast<float>(c) / static_cast<float>(cols),
                static_cast<float>(r) / static_cast<float>(rows), p, n);
        Vertex(p, n);
      }
    const auto at = [&](int r, int c) {
      return static_cast<std::uint16_t>(first + r * (cols + 1) + c);
    };
    // Triangles face outwards only if the surface runs v and u the right way: on the cylinder at u
    // = 0, rising v goes +y and rising u goes +z, and y x z = +x. Running v downwards would turn
    // the mesh inside out.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) Quad(at(r, c), at(r + 1, c), at(r + 1, c + 1), at(r, c + 1));
  }
  // A flat disc of that radius at height y, facing up (+1) or down (-1).
  void Disc(float y, float radius, float facing) {
    const auto centre = Vertex({0, y, 0}, {0, facing, 0});
    const auto first = next_;
    // 29 rim points serve 28 segments: the last falls on the first, so the triangle at i = 27 can
    // use i + 1 without wrapping.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kSegments;
      Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0});
    }
    // Going round by rising angle winds the triangles towards -y; an upward disc goes back.
    for (int i = 0; i < kSegments; ++i) {
      const auto a = static_cast<std::uint16_t>(first + i);
      const auto b = static_cast<std::uint16_t>(first + i + 1);
      if (facing > 0)
        Triangle(centre, b, a);
      else
        Triangle(centre, a, b);
    }
  }
  MeshGeometry Take() { return std::move(geometry_); }

 private:
  MeshGeometry geometry_;
  std::uint16_t next_ = 0;
};

Vector3 Around(float u, float radius, float y) {
  const float a = 2 * kPi * u;
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

MeshGeometry Cube() {
  MeshWriter w;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 n : normals) {
    // Two axes across the face.
    const Vector3 a = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    // With b = n x a, a x b points along n, so the corner order below is right on all six faces.
    // If a were parallel to n, b would be zero, hence the other axis for top and bottom.
    const Vector3 b = Vector3::Cross(n, a);
    const Vector3 c = n * 0.5f;
    w.Quad(w.Vertex(c - a * 0.5f - b * 0.5f, n), w.Vertex(c + a * 0.5f - b * 0.5f, n),
           w.Vertex(c + a * 0.5f + b * 0.5f, n), w.Vertex(c - a * 0.5f + b * 0.5f, n));
  }
  return w.Take();
}

MeshGeometry Sphere() {
  MeshWriter w;
  w.Grid(kSegments / 2, kSegments, [](float u, float v, Vector3& p, Vector3& n) {
    const float polar = kPi * v;
    // The minus sign puts v = 0 at the bottom pole, so v climbs as Grid needs. Half as many rows
    // as columns gives equal angles: pi / 14 and 2 * pi / 28.
    n = Around(u, std::sin(polar), -std::cos(polar));
    p = n * 0.5f;
  });
  return w.Take();
}

MeshGeometry Cylinder() {
  MeshWriter w;
  w.Grid(1, kSegments, [](float u, float v, Vector3& p, Vector3& n) {
    p = Around(u, 0.5f, v * 2 - 1);
    n = Around(u, 1, 0);
  });
  w.Disc(1, 0.5f, 1);
  w.Disc(-1, 0.5f, -1);
  return w.Take();
}

MeshGeometry Cone() {
  MeshWriter w;
  // The side leans in by the slope of radius 0.5 over height 1.
  w.Grid(1, kSegments, [](float u, float v, Vector3& p, Vector3& n) {
    p = Around(u, 0.5f * (1 - v), v - 0.5f);
    // Down the side a point moves 0.5 out and 1 down, and (1, 0.5) is at right angles to that: 0.5
    // * 1 - 1 * 0.5 = 0.
    n = Around(u, 1, 0.5f);
  });
  w.Disc(-0.5f, 0.5f, -1);
  return w.Take();
}

MeshGeometry Torus() {
  constexpr float kRing = 0.35f, kTube = 0.15f;
  MeshWriter w;
  w.Grid(kSegments / 2, kSegments, [](float u, float v, Vector3& p, Vector3& n) {
    const float a = 2 * kPi * v;
    const Vector3 out = Around(u, 1, 0);
    n = out * std::cos(a) + Vector3{0, std::sin(a), 0};
    p = out * kRing + n * kTube;
  });
  return w.Take();
}

MeshGeometry Plane() {
  MeshWriter w;
  const Vector3 up{0, 1, 0};
  w.Quad(w.Vertex({-5, 0, -5}, up), w.Vertex({-5, 0, 5}, up), w.Vertex({5, 0, 5}, up),
         w.Vertex({5, 0, -5}, up));
  return w.Take();
}

}  // namespace

MeshGeometry BuildMesh(Mesh mesh) {
  switch (mesh) {
    case Mesh::Cube:
      return Cube();
    case Mesh::Sphere:
      return Sphere();
    case Mesh::Cylinder:
      return Cylinder();
    case Mesh::Cone:
      return Cone();
    case Mesh::Torus:
      return Torus();
    case Mesh::Plane:
      return Plane();
  }
  // Reached only by a value outside the cases above, which gets a cube.
  return Cube();
}

}  // namespace platform
