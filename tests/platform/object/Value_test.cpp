/*
 * Runs a table of values of different kinds through TraceText and compares the results with exact
 * text.
 */
#include "platform/object/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::TraceText;
using platform::Value;

struct TextCase {
  Value value;
  std::string text;
};

TEST(ValueTraceText, EachKindUsesTheTraceForm) {
  // An empty value must give empty text but a null handle "null", and whole floats print without a
  // point: -3, not -3.0.
  const std::vector<TextCase> cases = {
      {Value(std::monostate{}), ""},
      {Value(true), "true"},
      {Value(-12), "-12"},
      {Value(0.25f), "0.25"},
      {Value(std::string("word")), "word"},
      {Value(platform::Vector3{1, 2.5f, -3}), "(1, 2.5, -3)"},
      {Value(platform::Handle<platform::Tracked>()), "null"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(TraceText(c.value), c.text);
}

}  // namespace
