/*
 * Names an asset's type, or gives a static "Asset" while none is set.
 */
#include "platform/object/Asset.h"

#include "platform/object/TypeInfo.h"

namespace platform {

const std::string& Asset::TypeName() const {
  static const std::string unknown = "Asset";
  return type_ ? type_->name : unknown;
}

}  // namespace platform
