/*
 * Checks how a RuntimeSet keeps its Items: Add appends a member unless an equal one is held, and
 * Remove takes out the first equal member or does nothing. The cases compare the public Items
 * vector itself, so order counts as well as membership.
 */
#include "references/RuntimeSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/object/Handle.h"

using Quorvel::ReferenceSystem::RuntimeSet;

namespace {

// Members that compare by identity, as factory parts and transforms do.
struct Member : platform::Tracked {};
class MemberSet : public RuntimeSet<Member*> {};

TEST(RuntimeSet, AddingAMemberTwiceKeepsOneEntry) {
  MemberSet set;
  Member a, b;
  set.Add(&a);
  set.Add(&b);
  set.Add(&a);
  EXPECT_EQ(set.Items, (std::vector<Member*>{&a, &b}));
}

TEST(RuntimeSet, RemovingAnAbsentMemberChangesNothing) {
  MemberSet set;
  Member a, b;
  set.Add(&a);
  set.Remove(&b);
  EXPECT_EQ(set.Items, (std::vector<Member*>{&a}));
}

TEST(RuntimeSet, MembersPutInItemsDirectlyBypassTheTestAndOneRemoveTakesOne) {
  MemberSet set;
  Member a, b;
  set.Items = {&a, &b, &a};
  set.Remove(&a);
  EXPECT_EQ(set.Items, (std::vector<Member*>{&b, &a})) << "the first equal member goes";
  set.Remove(&a);
  EXPECT_EQ(set.Items, (std::vector<Member*>{&b}));
}

TEST(RuntimeSet, FloatsCompareByValue) {
  FloatSet set;
  set.Add(0.5f);
  set.Add(1.0f);
  // 0.25f + 0.25f is exactly 0.5f in binary floating point, so this Add finds an equal entry.
  set.Add(0.25f + 0.25f);
  EXPECT_EQ(set.Items, (std::vector<float>{0.5f, 1.0f}));
  set.Remove(2.0f / 2.0f);
  EXPECT_EQ(set.Items, (std::vector<float>{0.5f}));
}

}  // namespace
