#pragma once

#include <array>

#include "platform/base/Math.h"

namespace platform {

// A 4x4 matrix in column-major order, as GL takes it.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& At(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  float At(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

  friend Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a.At(row, k) * b.At(k, col);
        r.At(row, col) = sum;
      }
    return r;
  }

  // Translation, then rotation, then scale: the world matrix of a transform.
  static Matrix4 Pose(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4 r;
    const Vector3 axes[3] = {rotation * Vector3{scale.x, 0, 0}, rotation * Vector3{0, scale.y, 0},
                             rotation * Vector3{0, 0, scale.z}};
    for (int col = 0; col < 3; ++col) {
      r.At(0, col) = axes[col].x;
      r.At(1, col) = axes[col].y;
      r.At(2, col) = axes[col].z;
    }
    r.At(0, 3) = position.x;
    r.At(1, 3) = position.y;
    r.At(2, 3) = position.z;
    return r;
  }

  // World to eye space of a viewer at that pose, looking along its +z with +y up.
  static Matrix4 View(Vector3 position, Quaternion rotation) {
    const Quaternion inverse = rotation.Inverse();
    Matrix4 r = Pose({}, inverse, Vector3::One());
    const Vector3 t = inverse * -position;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
  }

  // Perspective for an eye looking along +z: depth near..far maps to -1..1.
  static Matrix4 Perspective(float fovDegrees, float aspect, float near, float far) {
    Matrix4 r;
    const float f = 1.0f / std::tan(fovDegrees * kDegToRad * 0.5f);
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (far + near) / (far - near);
    r.At(2, 3) = -2.0f * far * near / (far - near);
    r.At(3, 2) = 1;
    r.At(3, 3) = 0;
    return r;
  }
};

}  // namespace platform
