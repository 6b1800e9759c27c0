/*
 * Checks how run contexts nest, how each keeps one state per type, and in what order it destroys
 * those states. A Scope makes a context current for as long as the Scope lives, and State creates
 * the asked-for type on first use.
 */
#include "platform/base/RunContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::RunContext;

struct Counter {
  int value = 0;
};

// Tells `order` when it goes, to see the order a context takes its states down in.
struct Witness {
  std::vector<std::string>* order = nullptr;
  std::string name;
  ~Witness() {
    if (order) order->push_back(name);
  }
};
struct FirstWitness : Witness {};
struct SecondWitness : Witness {};

TEST(RunContext, AScopeMakesItsContextCurrentAndGivesTheEarlierOneBack) {
  RunContext& outer = RunContext::Current();
  {
    RunContext inner;
    // Declared after its context, the Scope goes first, so the earlier context is current again
    // before `inner` is destroyed.
    const RunContext::Scope current(inner);
    EXPECT_EQ(&RunContext::Current(), &inner);
    {
      RunContext innermost;
      const RunContext::Scope deeper(innermost);
      EXPECT_EQ(&RunContext::Current(), &innermost);
    }
    EXPECT_EQ(&RunContext::Current(), &inner);
  }
  EXPECT_EQ(&RunContext::Current(), &outer);
}

TEST(RunContext, AStateIsMadeOnFirstUseWithItsDefaultsOncePerContext) {
  RunContext::Current().State<Counter>().value = 3;
  EXPECT_EQ(RunContext::Current().State<Counter>().value, 3) << "the same state on each use";
  RunContext other;
  EXPECT_EQ(other.State<Counter>().value, 0) << "another context has its own, fresh";
  EXPECT_EQ(RunContext::Current().State<Counter>().value, 3);
}

TEST(RunContext, StatesGoLastMadeFirstWhenTheContextGoes) {
  std::vector<std::string> order;
  {
    RunContext context;
    context.State<FirstWitness>() = {{&order, "first"}};
    context.State<SecondWitness>() = {{&order, "second"}};
    // Each assignment copies from a temporary whose destructor also writes its name; clearing
    // leaves only what the context's own states write.
    order.clear();  // the assignments' temporaries
  }
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
