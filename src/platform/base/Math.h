/*
 * Supplies the value types and scalar helpers for positions, colours and rotations. Everything is
 * passed and returned by value, and the small operations are inline. Quaternion rotates vectors
 * through Vector3's cross product, and its formulas count on unit length, which Normalized
 * restores after a blend.
 */
#pragma once

#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vector3 {
  float x = 0, y = 0, z = 0;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Exact comparison of each component, with no tolerance.
  friend bool operator==(Vector3 a, Vector3 b) = default;
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }

  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector too short to have a direction gives zero instead of dividing by almost nothing.
  Vector3 Normalized() const {
    const float len = Length();
    return len > 1e-12f ? *this / len : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color x, Color y) = default;
};

// Unit quaternion. Euler angles are degrees applied as z, then x, then y (yaw outermost).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  Vector3 EulerAngles() const;  // each in [0, 360)
  // The conjugate, which is the inverse for unit length only.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const;

  // The right operand turns first: (a * b) * v equals a * (b * v). Swapping operands gives a
  // different rotation.
  friend Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  // Rotates by two cross products instead of building a matrix; q must be a unit quaternion, or
  // the result is distorted.
  friend Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
  }
  // Compares components, so q and its negation differ here although they rotate alike.
  friend bool operator==(Quaternion a, Quaternion b) = default;
};

namespace math {
// A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// Linear interpolation with the fraction clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Rounds half to even, as the game's hit tests expect.
inline float RoundHalfEven(float v) {
  // Follows the current floating-point rounding mode, which is half-to-even by default: 2.5 gives
  // 2 and 3.5 gives 4.
  return std::nearbyint(v);
}
// Floating-point remainder with the sign of the dividend.
inline float Repeat(float a, float b) {
  // Negative input stays negative: Repeat(-1, 3) is -1, not 2.
  return std::fmod(a, b);
}
}  // namespace math

}  // namespace platform
