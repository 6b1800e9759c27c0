#pragma once

#include <type_traits>
#include <typeinfo>

#include "platform/object/Handle.h"

namespace platform {

// Whether a tracked thing is of a class or derives from it. Data finds a component, an asset or
// an operation's argument of a type by this one rule.
using TypeTest = bool (*)(const Tracked&);

template <class T>
bool IsA(const Tracked& t) {
  if constexpr (std::is_same_v<T, Tracked>) return true;
  // A final class is the thing's own class or none of its bases: one comparison of the two
  // types, where a failed cast walks all the thing's bases. The scene walks of drawing and UI
  // layout test every component for a few such classes each frame. Every such class lives in
  // the game's own binary (the window module holds none), whose linker keeps one type record
  // per class, so the records' addresses are the types; the standard library's equality also
  // compares their names, for types shared across separately loaded libraries, at the cost of a
  // string comparison for every mismatch.
  else if constexpr (std::is_final_v<T>)
    return &typeid(t) == &typeid(T);
  else
    return dynamic_cast<const T*>(&t) != nullptr;
}

// The thing as a T, a class nothing derives from, when it is one; nullptr when it is not.
template <class T>
const T* AsFinal(const Tracked& t) {
  static_assert(std::is_final_v<T>);
  return IsA<T>(t) ? static_cast<const T*>(&t) : nullptr;
}

}  // namespace platform
