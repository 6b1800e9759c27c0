#include "platform/render/Material.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_ASSET(Material);

void Material::Describe(TypeBuilder<Material>& t) {
  t.Field("color", &Material::color_);
}

}  // namespace platform
