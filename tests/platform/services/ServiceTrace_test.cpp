#include "platform/services/ServiceTrace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using nlohmann::ordered_json;
using platform::services::CompactJson;

namespace {

// The service lines are written without dump's temporaries; apart from floats (in the trace's
// number form) every value must read exactly as dump writes it.
TEST(CompactJson, WritesEveryValueButFloatsExactlyAsDumpDoes) {
  const ordered_json cases[] = {
      nullptr,
      true,
      false,
      0,
      -7,
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::uint64_t>::max(),
      "",
      "level001",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("\x01\x1f\x7f nul:") + '\0',
      "caf\xc3\xa9 \xe2\x98\x85",
      ordered_json::array(),
      ordered_json::object(),
      {{"z", 1}, {"a", {1, "two", nullptr}}, {"key \"q\"\n", {{"inner", false}}}},
  };
  for (const ordered_json& value : cases) EXPECT_EQ(CompactJson(value), value.dump()) << value;
}

TEST(CompactJson, WritesFloatsInTheTraceNumberForm) {
  EXPECT_EQ(CompactJson({{"score", 1.0}, {"half", 0.5}, {"list", {0.0625, -2.0}}}),
            R"({"score":1,"half":0.5,"list":[0.0625,-2]})");
}

TEST(CompactJson, TextThatIsNotUtf8FailsAsDumpDoes) {
  const ordered_json bad = "\xff";
  EXPECT_THROW(CompactJson(bad), nlohmann::json::type_error);
  EXPECT_THROW(CompactJson({{"\xc3", 1}}), nlohmann::json::type_error);
}

}  // namespace
