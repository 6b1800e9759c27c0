/*
 * Derives world position, rotation and scale from the parent chain on demand and caches each under
 * its own bit. Setters for world values convert them to local ones and drop the caches, which
 * later reads refill.
 */
#include "platform/object/Transform.h"

#include "platform/object/SceneObject.h"

namespace platform {

Transform* Transform::Parent() const {
  SceneObject* parent = object_->Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

// Undoes TransformPoint in reverse order: position, rotation, scale. With position x 1, scale 2
// and no rotation, world x 5 gives (5 - 1) / 2 = 2. An axis of scale 0 gives 0 rather than a
// division by zero.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 s = LossyScale();
  const Vector3 p = Rotation().Inverse() * (world - Position());
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::ForgetWorld() {
  cached_ = 0;
  ++worldVersion_;
  object_->WorldPoseChanged();
  for (const auto& child : object_->Children()) child->GetTransform().WorldChanged();
}

Vector3 Transform::Position() const {
  if (cached_ & kPosition) return position_;
  const Transform* parent = Parent();
  position_ = parent ? parent->TransformPoint(localPosition_) : localPosition_;
  cached_ |= kPosition;
  return position_;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
  WorldChanged();
}

Quaternion Transform::Rotation() const {
  if (cached_ & kRotation) return rotation_;
  const Transform* parent = Parent();
  // Normalized so that rounding errors do not build up down a deep chain.
  rotation_ = parent ? (parent->Rotation() * localRotation_).Normalized() : localRotation_;
  cached_ |= kRotation;
  return rotation_;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* parent = Parent();
  // Solves parent * local = world for local.
  SetLocalRotation(parent ? parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
  if (cached_ & kScale) return scale_;
  const Transform* parent = Parent();
  scale_ = parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
  cached_ |= kScale;
  return scale_;
}

}  // namespace platform
