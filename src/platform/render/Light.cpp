#include "platform/render/Light.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Light);

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color_);
  t.Field("intensity", &Light::intensity_);
}

}  // namespace platform
