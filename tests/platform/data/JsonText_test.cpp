/*
 * Checks the JSON text helpers on tables of small inputs: the scan that finds the first bracket
 * nested too deep, and the writer that decides what stays on one line. The last test runs the
 * formatting script over the shipped data.
 */
#include "platform/data/JsonText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

namespace {

TEST(FindTooDeepNesting, CountsOnlyTheBracketsOutsideStringsWhateverTheEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t limit;
    // The index of the first bracket past the limit. In "[[{}]]" with limit 2 that is 2, the
    // brace; with limit 3 nothing is too deep.
    std::size_t found;  // npos: not too deep
  };
  const std::size_t none = std::string::npos;
  const Case cases[] = {
      {"at the limit", "[[{}]]", 3, none},
      {"one past it", "[[{}]]", 2, 2},
      {"closed before the next opens", "[[]][[]]", 2, none},
      {"brackets in a string", R"(["[[[{{{"])", 1, none},
      {"an escaped quote keeps the string open", R"(["a\"[[", 1])", 1, none},
      {"an escaped backslash ends it", R"(["a\\", [[]]])", 2, 9},
      {"three backslashes and a quote keep it open", R"(["a\\\"[", []])", 1, 11},
      {"a string left open", R"([["[[[[)", 2, none},
      {"a backslash outside strings", R"([\[])", 1, 2},
      {"a quote at the very end", "[]\"", 1, none},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::FindTooDeepNesting(c.text, c.limit), c.found) << c.name;
}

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
    // Written with the extra argument 2, the text still has to parse back to an equal value,
    // whatever its layout.
    EXPECT_EQ(nlohmann::json::parse(platform::WriteJson(value, 2)), value) << c.json;
  }
}

TEST(ShippedData, WritesEveryVectorAndColourOnOneLine) {
  const testsupport::ProcessResult r =
      testsupport::RunProgram({"python3", std::string(TF_SOURCE_DIR) + "/tools/format-data.py",
                               "--data", std::string(TF_SOURCE_DIR) + "/data", "--check"});
  // A non-zero exit fails the test, and the script's error output is shown with the command that
  // puts the files right.
  EXPECT_EQ(r.exitCode, 0) << r.err << "run tools/format-data.py";
}

}  // namespace
