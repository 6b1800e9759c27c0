/*
 * Checks a callable wrapper that may hold move-only captures, by calling it, moving it and
 * replacing what it holds. The tests share one signature, int to int, and watch ownership through
 * emptiness after a move and through the count of a shared pointer.
 */
#include "platform/base/InlineFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using Callback = platform::InlineFunction<int(int), 32>;

int Twice(int x) {
  return 2 * x;
}

TEST(InlineFunction, EmptyFormsStayEmptyAndCallingOneThrows) {
  int (*null)(int) = nullptr;
  // An empty std::function is itself an object that could be stored; it has to count as empty
  // here, so that the wrapper tests false like the other forms.
  Callback forms[] = {Callback(), Callback(nullptr), Callback(null),
                      Callback(std::function<int(int)>())};
  for (const Callback& f : forms) {
    EXPECT_FALSE(f);
    EXPECT_THROW(f(1), std::bad_function_call);
  }
}

TEST(InlineFunction, CallsWhatItHoldsWithItsArguments) {
  const Callback pointer(&Twice);
  const Callback lambda([base = 10](int x) { return base + x; });
  const Callback wrapped(std::function<int(int)>([](int x) { return -x; }));
  EXPECT_EQ(pointer(4), 8);
  EXPECT_EQ(lambda(4), 14);
  EXPECT_EQ(wrapped(4), -4);
}

TEST(InlineFunction, HoldsMoveOnlyCapturesAndMovesThemAlong) {
  Callback first([owned = std::make_unique<int>(7)](int x) { return *owned + x; });
  Callback second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second(1), 8);
  Callback third;
  third = std::move(second);
  EXPECT_FALSE(second);
  EXPECT_EQ(third(2), 9);
}

// The captured state is destroyed once: when its holder goes, or when another callable is
// assigned over it.
TEST(InlineFunction, DestroysItsCapturesOnceWhenReplacedOrGone) {
  const auto state = std::make_shared<int>(0);
  {
    Callback f([state](int x) { return *state + x; });
    EXPECT_EQ(state.use_count(), 2);
    // The move hands the capture over without leaving a copy behind: the count stays at 2, one for
    // `state` and one for `moved`.
    Callback moved(std::move(f));
    EXPECT_EQ(state.use_count(), 2);
    moved = Callback(&Twice);
    EXPECT_EQ(state.use_count(), 1);
    moved = Callback([state](int x) { return x; });
    EXPECT_EQ(state.use_count(), 2);
  }
  EXPECT_EQ(state.use_count(), 1);
}

}  // namespace
