/*
 * Describes the bar's data fields and operations and works out how much of it is drawn filled.
 */
#include "platform/ui/Slider.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Slider);

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("maxValue", &Slider::maxValue_)
      .Explain("the value of a full bar; 0 or below: an empty bar");
  t.Field("value", &Slider::value_)
      .Explain("the bar is drawn filled to value / maxValue, clamped to 0..1");
  t.Field("fillColor", &Slider::fillColor_).Explain("the colour of the filled part of the bar");
  t.Field("backColor", &Slider::backColor_).Explain("the colour of the bar behind the fill");
  t.Operation("SetValue", &Slider::SetValue);
  t.Operation("SetMaxValue", &Slider::SetMaxValue);
}

float Slider::FillFraction() const {
  // The test also prevents a division by zero. A value of 3 out of 12 fills 0.25, while 15 out of
  // 12 is held at 1.
  return maxValue_ > 0 ? math::Clamp01(value_ / maxValue_) : 0.0f;
}

}  // namespace platform
