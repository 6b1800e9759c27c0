#include "platform/base/BuildIdentity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The tests are built as the program is, with build notes: a note the reader misses would leave
// every start checking its data.
TEST(BuildIdentity, NamesTheProgramAndEachLibraryByItsBuildNoteTheSameEachTime) {
  const std::string identity = platform::BuildIdentity();
  ASSERT_FALSE(identity.empty());
  EXPECT_EQ(identity.find_first_not_of("0123456789abcdef-"), std::string::npos) << identity;
  // The program, the C library and the loader at least.
  EXPECT_GE(std::count(identity.begin(), identity.end(), '-'), 2) << identity;
  EXPECT_EQ(platform::BuildIdentity(), identity);
}

}  // namespace
