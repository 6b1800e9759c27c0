#pragma once

#include <type_traits>

#include "platform/object/Handle.h"

namespace platform {

// Whether a tracked thing is of a class or derives from it. Data finds a component, an asset or
// an operation's argument of a type by this one rule.
using TypeTest = bool (*)(const Tracked&);

template <class T>
bool IsA(const Tracked& t) {
  if constexpr (std::is_same_v<T, Tracked>)
    return true;
  else
    return dynamic_cast<const T*>(&t) != nullptr;
}

}  // namespace platform
