#pragma once

#include <string>

#include "platform/object/Handle.h"

namespace platform {

class TypeInfo;

// A shared asset: data that lives outside scenes for the whole run and is shared by reference.
// Its stored values come from the data directory; its in-memory state is the run's own.
class Asset : public Tracked {
 public:
  const std::string& Name() const { return name_; }
  const TypeInfo& Type() const { return *type_; }
  const std::string& TypeName() const;

 private:
  friend class DataCatalog;
  std::string name_;
  const TypeInfo* type_ = nullptr;
};

}  // namespace platform
