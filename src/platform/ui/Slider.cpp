#include "platform/ui/Slider.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Slider);

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Field("maxValue", &Slider::maxValue_);
  t.Field("value", &Slider::value_);
  t.Field("fillColor", &Slider::fillColor_);
  t.Field("backColor", &Slider::backColor_);
  t.Operation("SetValue", &Slider::SetValue);
  t.Operation("SetMaxValue", &Slider::SetMaxValue);
}

float Slider::FillFraction() const {
  return maxValue_ > 0 ? math::Clamp01(value_ / maxValue_) : 0.0f;
}

}  // namespace platform
