#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/object/NullReferenceError.h"

namespace platform {

// Base of everything a handle may point at: it owns a token that dies with it.
class Tracked {
 public:
  // Tokens come from the block pool: objects, tweens and routines made in play take no heap.
  Tracked() : token_(std::allocate_shared<char>(PoolAllocator<char>(), 0)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() = default;

  std::weak_ptr<char> Token() const { return token_; }
  // At least `count` free tokens in the calling thread's pool.
  static void ReserveTokens(std::size_t count) {
    std::vector<std::shared_ptr<char>> tokens;
    tokens.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      tokens.push_back(std::allocate_shared<char>(PoolAllocator<char>(), 0));
  }

 private:
  std::shared_ptr<char> token_;
};

// A non-owning reference that knows when its target is gone. Reading a handle whose target is
// unset or destroyed throws NullReferenceError naming the field it was loaded into, if any.
template <class T>
class Handle {
 public:
  using element_type = T;
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target) {
    if (target) token_ = target->Token();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {
    site_ = other.Site();
  }

  bool IsSet() const { return target_ != nullptr; }
  bool IsAlive() const { return target_ != nullptr && !token_.expired(); }
  explicit operator bool() const { return IsAlive(); }

  // The target, or nullptr when unset or gone.
  T* Get() const { return IsAlive() ? target_ : nullptr; }

  T& operator*() const { return *Checked(); }
  T* operator->() const { return Checked(); }
  T* Checked() const {
    if (!IsAlive()) Fail();
    return target_;
  }

  void Reset() { *this = Handle(); }

  // Where the handle was loaded from, for error messages ("Drill on 'Stations/Drill', field ...").
  void SetSite(std::shared_ptr<const std::string> site) { site_ = std::move(site); }
  const std::shared_ptr<const std::string>& Site() const { return site_; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

 private:
  [[noreturn]] void Fail() const {
    std::string what =
        target_ ? "the referenced object has been destroyed" : "the reference is not set";
    if (site_) what = *site_ + ": " + what;
    throw NullReferenceError(what);
  }

  T* target_ = nullptr;
  std::weak_ptr<char> token_;
  std::shared_ptr<const std::string> site_;
};

}  // namespace platform
