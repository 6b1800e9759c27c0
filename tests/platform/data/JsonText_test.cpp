#include "platform/data/JsonText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

TEST(WriteJson, PlainListsOnOneLineEverythingElseIndented) {
  struct Case {
    const char* json;
    const char* written;
  };
  const Case cases[] = {
      {"7", "7"},
      {"[]", "[]"},
      {"{}", "{}"},
      {R"({"position": [0, 3.7, -11]})", "{\n \"position\": [0, 3.7, -11]\n}"},
      {R"({"a": {"b": ["x", true, null]}})", "{\n \"a\": {\n  \"b\": [\"x\", true, null]\n }\n}"},
      {R"([[0, 1], {"k": 2}])", "[\n [0, 1],\n {\n  \"k\": 2\n }\n]"},
      // Names that would run past 100 columns take a line each; numbers never do.
      {R"({"k": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"]})",
       "{\n \"k\": [\n  \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\",\n  "
       "\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"\n ]\n}"},
  };
  for (const Case& c : cases) {
    const nlohmann::json value = nlohmann::json::parse(c.json);
    EXPECT_EQ(platform::WriteJson(value), c.written) << c.json;
    EXPECT_EQ(nlohmann::json::parse(platform::WriteJson(value, 2)), value) << c.json;
  }
}

TEST(ShippedData, WritesEveryVectorAndColourOnOneLine) {
  const testsupport::ProcessResult r =
      testsupport::RunProgram({"python3", std::string(TF_SOURCE_DIR) + "/tools/format-data.py",
                               "--data", std::string(TF_SOURCE_DIR) + "/data", "--check"});
  EXPECT_EQ(r.exitCode, 0) << r.err << "run tools/format-data.py";
}

}  // namespace
