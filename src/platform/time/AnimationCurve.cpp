/*
 * Builds float curves from keys and samples them. Both ways of building end in the constructor
 * that sorts the keys by time, and Evaluate relies on that order for its end tests and its binary
 * search.
 */
#include "platform/time/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // The sort is stable so that inner keys sharing a time keep their given order: the curve runs up
  // to the first of them and leaves from the last, which makes a step.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::FromLooseKeys(const std::vector<LooseKey>& loose) {
  std::vector<Key> keys;
  keys.reserve(loose.size());
  for (std::size_t i = 0; i < loose.size(); ++i) {
    Key k{loose[i].time, loose[i].value, loose[i].inTangent, loose[i].outTangent};
    if (!loose[i].hasTangents) {
      // For keys (0, 0), (1, 2) and (3, 2) the middle one gets in-slope 2 and out-slope 0. Two
      // keys at one time give slope 0 instead of a division by zero.
      auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = loose[b].time - loose[a].time;
        return dt != 0 ? (loose[b].value - loose[a].value) / dt : 0.0f;
      };
      k.inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
      k.outTangent = i + 1 < loose.size() ? slope(i, i + 1) : 0.0f;
    }
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

const AnimationCurve::Key& AnimationCurve::operator[](int index) const {
  if (index < 0 || index >= Length())
    throw std::out_of_range("curve key " + std::to_string(index) + " is outside the " +
                            std::to_string(Length()) + " keys");
  return keys_[static_cast<std::size_t>(index)];
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // A NaN time fails both end tests below and would search past the last key; a turn or a
  // fall of no length reads its start.
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The end tests above leave t strictly inside the curve, so this is neither the first key nor
  // the end and the key before it exists.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const Key& k) { return v < k.time; });
  const Key& k1 = *next;
  const Key& k0 = *(next - 1);
  const float d = k1.time - k0.time;
  if (d <= 0) return k1.value;
  const float s = (t - k0.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit of time, so d scales them to the segment. Keys (0, 0) and (2, 4)
  // with tangents of 2 give 0.5 + 2 - 0.5 = 2 at t = 1, on the straight line.
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * d * k0.outTangent +
         (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * d * k1.inTangent;
}

}  // namespace platform
