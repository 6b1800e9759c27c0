/*
 * Keeps the catalog of built-in resources in the current run's state, so a look-up by name goes to
 * that run's own; with none installed, a look-up gives nullptr.
 */
#include "platform/core/Resources.h"

#include "platform/base/RunContext.h"
#include "platform/data/DataCatalog.h"

namespace platform {

namespace {
struct InstalledResources {
  const AssetCatalog* catalog = nullptr;
};
}  // namespace

const AssetCatalog*& Resources::Current() {
  return RunContext::Current().State<InstalledResources>().catalog;
}

void Resources::Install(const AssetCatalog* catalog) {
  Current() = catalog;
}

Asset* Resources::LoadAsset(std::string_view name) {
  const AssetCatalog* catalog = Current();
  return catalog ? catalog->FindResource(name) : nullptr;
}

}  // namespace platform
