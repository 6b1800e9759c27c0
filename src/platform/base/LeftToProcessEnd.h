#pragma once

#include <memory>

namespace platform {

// Hands `kept` to the end of the process: it is never destroyed, and its memory goes back with
// the process's all at once rather than block by block. Only for what has nothing left to do when
// it goes, in a process that ends soon after. It stays reachable, so a leak checker does not
// count it; one handed over before it of the same type is destroyed as usual.
template <class T>
void LeaveToProcessEnd(std::unique_ptr<T> kept) {
  // A plain pointer: no destructor of its own runs at exit.
  static constinit T* left = nullptr;
  const std::unique_ptr<T> before(left);
  left = kept.release();
}

}  // namespace platform
