#pragma once

#include <string_view>

#include "platform/object/Asset.h"

namespace platform {

class AssetCatalog;

// The built-in resources: shared assets found by name at run time (data/resources/<Name>.json).
// Class-level code of the game (the save store, the start-up hook) reaches them here.
class Resources {
 public:
  // The resource of that name, or nullptr when there is none or it is of another type.
  template <class T>
  static T* Load(std::string_view name) {
    return dynamic_cast<T*>(LoadAsset(name));
  }
  static Asset* LoadAsset(std::string_view name);

  // The run's, installed by the runner beside the data it runs (RunContext); nullptr removes
  // them.
  static void Install(const AssetCatalog* catalog);

 private:
  static const AssetCatalog*& Current();
};

}  // namespace platform
