#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// A horizontal bar filled to value / maxValue. The value is kept as set, so an easing that
// swings past an end is seen by whoever reads it; only the drawn fill is clamped.
class Slider : public Component {
 public:
  static void Describe(TypeBuilder<Slider>& t);

  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float max) { maxValue_ = max; }
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }
  // The drawn fraction of the bar, in [0, 1]; 0 when the maximum is not positive.
  float FillFraction() const;
  Color FillColor() const { return fillColor_; }
  Color BackColor() const { return backColor_; }

 private:
  float maxValue_ = 1;
  float value_ = 0;
  Color fillColor_{0.3f, 0.8f, 0.3f, 1};
  Color backColor_{0.2f, 0.2f, 0.2f, 1};
};

}  // namespace platform
