/*
 * Compares the service trace writers with nlohmann's dump and with each other. CompactJson must
 * match dump except for floats, and must fail on the same bad text. ServiceCallLine builds its
 * line through chained calls, and TraceCall takes a finished object; both go to one capture so
 * their lines can be compared.
 */
#include "platform/services/ServiceTrace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/TestSupport.h"

using nlohmann::ordered_json;
using platform::services::CompactJson;
using platform::services::ServiceCallLine;
using platform::services::TraceCall;

namespace {

// The service lines are written without dump's temporaries; apart from floats (in the trace's
// number form) every value must read exactly as dump writes it.
TEST(CompactJson, WritesEveryValueButFloatsExactlyAsDumpDoes) {
  // The two integer limits cover the full signed and unsigned ranges. The nul is appended
  // separately because a string built from a literal would stop at it. In the last case z comes
  // before a, which shows that ordered_json's insertion order is kept rather than sorted.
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
  // Here dump would write 1.0 and -2.0; the trace form drops the fraction when it is zero, inside
  // arrays as well.
  EXPECT_EQ(CompactJson({{"score", 1.0}, {"half", 0.5}, {"list", {0.0625, -2.0}}}),
            R"({"score":1,"half":0.5,"list":[0.0625,-2]})");
}

TEST(CompactJson, TextThatIsNotUtf8FailsAsDumpDoes) {
  // The byte 0xff never occurs in UTF-8, and 0xc3 below is a lead byte with nothing after it. The
  // second check puts the bad text in a key, so keys must be validated as well as values.
  const ordered_json bad = "\xff";
  EXPECT_THROW(CompactJson(bad), nlohmann::json::type_error);
  EXPECT_THROW(CompactJson({{"\xc3", 1}}), nlohmann::json::type_error);
}

// A line written member by member must read exactly as TraceCall writes the same object.
TEST(ServiceCallLine, WritesWhatTraceCallWritesForTheSameMembers) {
  testsupport::TraceCapture capture;
  const ordered_json parameters = {{"level", 3}, {"name", "caf\xc3\xa9 \"q\""}};
  // Members appear in call order, so this chain must follow the order of the object given to
  // TraceCall. Each BeginObject needs its EndObject, even when nothing lies between them.
  ServiceCallLine("Svc", "Call")
      .Text("token", "a\nb")
      .Number("value", 0.5f)
      .BeginObject("texts")
      .Text("k", "v")
      .Text("j", "w")
      .EndObject()
      .Json("parameters", parameters)
      .BeginObject("empty")
      .EndObject()
      .Write();
  TraceCall("Svc", "Call",
            {{"token", "a\nb"},
             {"value", 0.5f},
             {"texts", {{"k", "v"}, {"j", "w"}}},
             {"parameters", parameters},
             {"empty", ordered_json::object()}});
  ServiceCallLine("Svc", "Bare").Write();
  TraceCall("Svc", "Bare", ordered_json::object());
  const auto& lines = capture.Lines();
  // Each builder line is followed by its TraceCall twin, giving pairs 0 and 1, then 2 and 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[2], lines[3]);
}

}  // namespace
