/*
 * Makes the light known as a component and binds its colour and strength to named data fields with
 * their explanations.
 */
#include "platform/render/Light.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Light);

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color_)
      .Explain("the colour of the light along the object's forward axis");
  t.Field("intensity", &Light::intensity_).Explain("the light's strength", "times the colour");
}

}  // namespace platform
