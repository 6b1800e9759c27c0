#include "platform/object/TypeInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

namespace platform::typeinfotest {
struct Plain {};
template <class T>
struct Holder {};
namespace inner {
struct Deeper {};
}  // namespace inner
}  // namespace platform::typeinfotest

struct AtTheTop {};

namespace {
struct Unnamed {};

// An unregistered type is named in error messages by its class's own name.
TEST(TypeRegistryNameOf, AnUnregisteredClassGoesByItsOwnNameWithoutNamespacesOrArguments) {
  using namespace platform::typeinfotest;
  const struct {
    const std::type_info& type;
    const char* name;
  } cases[] = {
      {typeid(Plain), "Plain"},
      {typeid(inner::Deeper), "Deeper"},
      {typeid(AtTheTop), "AtTheTop"},
      {typeid(Unnamed), "Unnamed"},
      {typeid(Holder<Plain>), "Holder"},
      {typeid(Holder<inner::Deeper>), "Holder"},
      {typeid(std::string), "basic_string"},
      {typeid(std::map<int, Plain>), "map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.name());
    EXPECT_EQ(platform::TypeRegistry::Instance().NameOf(c.type), c.name);
  }
  // What is not a class's name stays as it is.
  EXPECT_EQ(platform::OwnClassName("i"), "i");
  EXPECT_EQ(platform::OwnClassName("N99"), "N99");
  EXPECT_EQ(platform::OwnClassName(""), "");
}

}  // namespace
