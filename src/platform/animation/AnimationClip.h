#pragma once

#include <string>
#include <vector>

#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"
#include "platform/time/AnimationCurve.h"

namespace platform {

class SceneObject;
class Transform;

// Keyed curves of transform properties over a length of time, shared by the animators and
// players that use it. A curve names its object by path from the animated object ("" itself).
class AnimationClip : public Asset {
 public:
  enum class Property { LocalPosition, LocalScale, LocalEulerAngles };

  struct Curve {
    std::string path;
    Property property = Property::LocalPosition;
    int axis = 0;  // x, y, z
    AnimationCurve curve;
  };

  static void Describe(TypeBuilder<AnimationClip>& t);

  float Length() const { return length_; }
  bool Loops() const { return loop_; }
  const std::vector<Curve>& Curves() const { return curves_; }

  // Writes every curve's value at this time of the clip (wrapped when it loops, held at the end
  // when it does not) to the objects below `root`.
  void Sample(SceneObject& root, float time) const;
  // The time into the clip that a time since its start samples.
  float ClipTime(float time) const;
  // Writes one curve's value at that clip time to its target.
  static void Apply(const Curve& curve, Transform& target, float clipTime);

 private:
  static void ReadCurves(AnimationClip& self, const nlohmann::json& value, LoadContext& ctx);

  float length_ = 1;
  bool loop_ = false;
  std::vector<Curve> curves_;
};

}  // namespace platform
