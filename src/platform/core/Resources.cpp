/*
 * Looks names up in a catalog pointer kept per thread, so a thread with none installed gets
 * nullptr for every name.
 */
#include "platform/core/Resources.h"

#include "platform/data/DataCatalog.h"

namespace platform {

const AssetCatalog*& Resources::Current() {
  thread_local const AssetCatalog* catalog = nullptr;
  return catalog;
}

void Resources::Install(const AssetCatalog* catalog) {
  Current() = catalog;
}

Asset* Resources::LoadAsset(std::string_view name) {
  const AssetCatalog* catalog = Current();
  return catalog ? catalog->FindResource(name) : nullptr;
}

}  // namespace platform
