#pragma once

#include <vector>

namespace platform {

// A keyed float curve: cubic Hermite segments between keys, clamped to the end values outside.
class AnimationCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);
  // A key without tangents takes the slopes of its neighbouring segments.
  struct LooseKey {
    float time;
    float value;
    bool hasTangents = false;
    float inTangent = 0;
    float outTangent = 0;
  };
  static AnimationCurve FromLooseKeys(const std::vector<LooseKey>& keys);

  float Evaluate(float time) const;
  int Length() const { return static_cast<int>(keys_.size()); }
  const Key& operator[](int index) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace platform
