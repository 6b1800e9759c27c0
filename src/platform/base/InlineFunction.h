#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, std::size_t Capacity>
class InlineFunction;

template <class T>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};

// A move-only callable stored inside the object itself, never on the heap: callbacks made in play
// (tween setters, completion calls) take no allocation. A callable larger than `Capacity` bytes
// does not compile, so a capture that grows past the room is caught where it is written.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& f) {
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= Capacity, "the callable's captures outgrow its inline room");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    static_assert(std::is_nothrow_move_constructible_v<Stored>);
    if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored> ||
                  IsStdFunction<Stored>::value) {
      // An empty std::function or null pointer stays empty, as it would in a std::function.
      if (!static_cast<bool>(f)) return;
    }
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
    ops_ = &kOps<Stored>;
  }
  InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->invoke(storage_, std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*invoke)(const unsigned char*, Args&&...);
    void (*relocate)(unsigned char* to, unsigned char* from) noexcept;
    void (*destroy)(unsigned char*) noexcept;
  };
  template <class Stored>
  static constexpr Ops kOps{
      [](const unsigned char* s, Args&&... args) -> R {
        auto& f = *std::launder(reinterpret_cast<Stored*>(const_cast<unsigned char*>(s)));
        return std::invoke(f, std::forward<Args>(args)...);
      },
      [](unsigned char* to, unsigned char* from) noexcept {
        auto* source = std::launder(reinterpret_cast<Stored*>(from));
        ::new (static_cast<void*>(to)) Stored(std::move(*source));
        source->~Stored();
      },
      [](unsigned char* s) noexcept { std::launder(reinterpret_cast<Stored*>(s))->~Stored(); }};

  void TakeFrom(InlineFunction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->relocate(storage_, other.storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() noexcept {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace platform
