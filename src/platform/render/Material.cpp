/*
 * Makes the material known as an asset whose one data field is its colour.
 */
#include "platform/render/Material.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_ASSET(Material);

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color_).Explain("the colour of every renderer that lists it");
}

}  // namespace platform
