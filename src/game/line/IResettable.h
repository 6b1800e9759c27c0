#pragma once

#include "game/line/InterfaceRef.h"

// A component below a factory part that can be put back into the state of a fresh part.
class IResettable {
 public:
  virtual ~IResettable() = default;
  virtual void Reset() = 0;
};

using ResettableRef = InterfaceRef<IResettable>;
