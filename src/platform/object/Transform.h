#pragma once

#include <cstdint>

#include "platform/base/Math.h"
#include "platform/object/Handle.h"

namespace platform {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived through the parent chain when asked for and cached until this transform, one above it
// or the chain itself changes; rotations are held as quaternions.
class Transform : public Tracked {
 public:
  explicit Transform(SceneObject& object) : object_(&object) {}

  SceneObject& Object() const { return *object_; }
  Transform* Parent() const;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    WorldChanged();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    WorldChanged();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    WorldChanged();
  }
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) {
    localRotation_ = Quaternion::Euler(degrees);
    WorldChanged();
  }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  // The product of the scales up the chain; exact when no parent is rotated and scaled unevenly.
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }

  // Turns about the object's own up axis.
  void TurnAboutUp(float degrees) { Rotate(Vector3::Up(), degrees); }
  // Rotates about an axis given in the object's own space.
  void Rotate(Vector3 localAxis, float degrees) {
    SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, localAxis));
  }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // A version that changes each time this transform's cached world values are invalidated.
  // Taken right after reading world values, the same version later says they still are what was
  // read, so a reader that follows many transforms can skip the ones that did not move.
  std::uint32_t WorldVersion() const { return worldVersion_; }

 private:
  friend class SceneObject;  // tells it when the object moves to another parent

  // Invalidates the cached world values here and below. A transform whose world values are all
  // invalid has none cached below it either (each is worked out from the one above), so the walk
  // stops there.
  void WorldChanged() {
    if (cached_ == 0) return;
    ForgetWorld();
  }
  void ForgetWorld();

  enum Cached : unsigned char { kPosition = 1, kRotation = 2, kScale = 4 };

  SceneObject* object_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  mutable unsigned char cached_ = 0;
  std::uint32_t worldVersion_ = 0;
  mutable Vector3 position_{};
  mutable Quaternion rotation_{};
  mutable Vector3 scale_{1, 1, 1};
};

}  // namespace platform
