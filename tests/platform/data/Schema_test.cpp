/*
 * Checks the JSON Schema generated for the data files against the things it has to agree with. A
 * Python validator must accept the shipped data and refuse broken samples, the definitions must
 * cover the types in the registry, and two documents must match the registry and the schema. Some
 * tests build the schema in this process, where types added by tests are registered too; others
 * run the game with --schema to get its own types only.
 */
#include "platform/data/Schema.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/object/TypeInfo.h"
#include "support/TestSupport.h"

using testsupport::RunProgram;
using testsupport::TempDir;

namespace {

namespace fs = std::filesystem;

// Validates files with an independent validator (Debian's python3-jsonschema).
testsupport::ProcessResult Validate(const std::vector<std::string>& files) {
  // Both objects are static, so the schema is generated and written once per test process and the
  // file outlives each call. The directory has to come first because the next initializer writes
  // into it.
  static const TempDir dir;
  static const std::string schemaFile =
      dir.Write("schema.json", platform::DataFormatSchema("Test data directory").dump());
  std::vector<std::string> argv{"python3", std::string(TF_TESTS_DIR) + "/support/validate_json.py",
                                schemaFile};
  argv.insert(argv.end(), files.begin(), files.end());
  return RunProgram(argv);
}

TEST(DataFormatSchema, EveryShippedDataFileValidates) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(std::string(TF_SOURCE_DIR) + "/data"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().string());
  // Guards against a moved directory or a changed extension, which would leave the validator
  // little or nothing to check.
  ASSERT_GT(files.size(), 20u);
  const auto r = Validate(files);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

struct FileCase {
  // Also the name of the directory that holds the case's two files, so it must differ from case to
  // case.
  const char* name;
  const char* good;   // a sound file ...
  const char* bad;    // ... and the same with one mistake the loader rejects too
  const char* where;  // the JSON path the validator names
};

TEST(DataFormatSchema, EachBrokenFileFailsWhereItsSoundTwinPasses) {
  // A wrong value is reported at the value itself, but an unknown or missing key at the object
  // that holds it: "half" fails at ".../0/value", while "sise" fails at ".../components/0". The
  // raw strings need the j delimiter because text such as "SetText(string)" contains a parenthesis
  // followed by a quote, which would end a plain raw string.
  const FileCase cases[] = {
      {"unknown component type",
       R"j({"objects": [{"name": "A", "components": [{"type": "Text"}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Txt"}]}]})j",
       "/objects/0/components/0/type"},
      {"misspelled setting",
       R"j({"objects": [{"name": "A", "components": [{"type": "Text", "size": 3}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Text", "sise": 3}]}]})j",
       "/objects/0/components/0"},
      {"wrong kind of value",
       R"j({"objects": [{"name": "A", "components": [{"type": "Slider", "value": 0.5}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Slider", "value": "half"}]}]})j",
       "/objects/0/components/0/value"},
      {"unknown object key", R"j({"objects": [{"name": "A", "active": false}]})j",
       R"j({"objects": [{"name": "A", "visible": false}]})j", "/objects/0"},
      {"object without a name", R"j({"objects": [{"name": "A"}]})j", R"j({"objects": [{}]})j",
       "/objects/0"},
      {"operation the component lacks",
       R"j({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
           {"object": "A", "component": "Text", "call": "SetText(string)", "arg": "x"}]}]}]
})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
           {"object": "A", "component": "Text", "call": "Raise"}]}]}]})j",
       "/objects/0/components/0/onClick/0/call"},
      {"call without a target",
       R"j({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
           {"asset": "Go", "call": "Raise"}]}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [
           {"call": "Raise"}]}]}]})j",
       "/objects/0/components/0/onClick/0"},
      {"enum value",
       R"j({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "cone"}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "pyramid"}]}]})j",
       "/objects/0/components/0/mesh"},
      {"curve key with one tangent",
       R"j({"objects": [{"name": "A", "components": [{"type": "Drill", "_movementCurve": {"keys": [[0, 1]]}}]}]})j",
       R"j({"objects": [{"name": "A", "components": [{"type": "Drill", "_movementCurve": {"keys": [[0, 1, 2]]}}]}]})j",
       "/objects/0/components/0/_movementCurve/keys/0"},
      {"asset setting", R"j({"Speed": {"type": "FloatVariable", "_value": 2}})j",
       R"j({"Speed": {"type": "FloatVariable", "_value": "fast"}})j", "/Speed/_value"},
      {"unknown asset type", R"j({"Speed": {"type": "FloatVariable"}})j",
       R"j({"Speed": {"type": "FloatVar"}})j", "/Speed/type"},
      {"game.json window", R"j({"boot": "Boot", "window": {"width": 540}})j",
       R"j({"boot": "Boot", "window": {"width": -540}})j", "/window/width"},
      {"template file", R"j({"object": {"name": "Crate"}})j",
       R"j({"object": {"name": "Crate", "colour": 1}})j", "/object"},
  };
  // One run of the validator for every file: it starts slowly.
  TempDir dir;
  std::vector<std::string> files;
  // Each case adds its good file and then its bad one, so case i has them at 2 * i and 2 * i + 1.
  // The loop that reads the output relies on this order.
  for (const auto& c : cases) {
    files.push_back(dir.Write(std::string(c.name) + "/good.json", c.good));
    files.push_back(dir.Write(std::string(c.name) + "/bad.json", c.bad));
  }
  const auto r = Validate(files);
  // One exit code stands for the whole batch, and the bad files alone make it 1. Which file passed
  // and which failed has to be read from the output lines below.
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string& good = files[2 * i];
    const std::string& bad = files[2 * i + 1];
    EXPECT_NE(r.out.find(good + ": ok\n"), std::string::npos) << cases[i].name << ":\n" << r.out;
    EXPECT_EQ(r.out.find(bad + ": ok\n"), std::string::npos) << cases[i].name;
    // The colon after the path makes the match exact: "/objects/0:" is not found in a line that
    // names "/objects/0/components/0".
    EXPECT_NE(r.out.find(bad + ": " + cases[i].where + ":"), std::string::npos)
        << cases[i].name << ":\n"
        << r.out;
  }
}

TEST(DataFormatSchema, EveryRegisteredTypeIsDescribedWithItsSettingsAndDefaults) {
  const auto schema = platform::DataFormatSchema("Test data directory");
  const auto& defs = schema["definitions"];
  for (const auto& [name, info] : platform::TypeRegistry::Instance().All()) {
    // Types that cannot be created, and those of the Object kind, need no definition. What remains
    // is either a component or, by the choice below, an asset.
    if (!info->create || info->kind == platform::TypeInfo::Kind::Object) continue;
    const std::string key =
        (info->kind == platform::TypeInfo::Kind::Component ? "component." : "asset.") + name;
    // Has to stop the test, since indexing a constant JSON object with a missing key is undefined,
    // and the loop below does that indexing.
    ASSERT_TRUE(defs.contains(key)) << key;
    for (const auto& field : info->fields)
      EXPECT_TRUE(defs[key]["properties"].contains(field.name)) << key << " " << field.name;
  }
  const auto& text = defs["component.Text"];
  EXPECT_EQ(text["properties"]["size"]["default"], 32);
  EXPECT_EQ(text["properties"]["color"]["default"], nlohmann::json::parse("[1, 1, 1, 1]"));
  EXPECT_EQ(defs["component.UIRect"]["properties"]["anchorMax"]["default"],
            nlohmann::json::parse("[1, 1, 0]"));
  // The operations a call may name are listed in the description of the type, not among its
  // properties.
  EXPECT_NE(text["description"].get<std::string>().find("SetText(string)"), std::string::npos);
  // Settings read by their own functions say their defaults too.
  const auto& bands = defs["component.ScoreCalculator"]["properties"];
  EXPECT_EQ(bands["_badTime"]["default"], 0.5);
  // Parsing gives the double nearest to 0.85. A default written out as a widened float, about
  // 0.85000002, would not be equal to it.
  EXPECT_EQ(bands["_goodTimeAfter"]["default"], nlohmann::json::parse("0.85"));
  EXPECT_NE(bands["_badTime"]["description"].get<std::string>().find("seconds a hold lasted"),
            std::string::npos);
  // JSON numbers compare by value here, so a default of 0.0 matches as well.
  EXPECT_EQ(defs["asset.FloatVariable"]["properties"]["_value"]["default"], 0);
}

// The settings reference is only as good as its descriptions: every setting of the game's types
// says what it does (and its unit, where it has one), not just the kind of its value.
TEST(DataFormatSchema, EverySettingOfTheGameSaysWhatItDoes) {
  // The program's own output is needed because the registry of this test process also holds types
  // that only tests add. The loop walks the local registry for its field details and uses the
  // program's definitions as the filter.
  const auto run = testsupport::RunToyfactory({"--schema"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto defs = nlohmann::json::parse(run.out)["definitions"];
  // Gathers every offender as " Type.setting", so one failing run lists them all and not just the
  // first.
  std::string unexplained;
  int types = 0;
  for (const auto& [name, info] : platform::TypeRegistry::Instance().All()) {
    const std::string key =
        (info->kind == platform::TypeInfo::Kind::Component ? "component." : "asset.") + name;
    if (!defs.contains(key)) continue;  // abstract, or a type only tests add
    ++types;
    for (const auto& field : info->fields)
      if (!field.explained) unexplained += " " + name + "." + field.name;
  }
  // If the key prefixes changed, every type would be skipped and the empty list would look like
  // success; the count rules that out.
  EXPECT_GT(types, 0);
  EXPECT_EQ(unexplained, "") << "settings without Explain(what, unit):" << unexplained;
}

// The operation a code span of the docs names, as in `SetText(string)`; empty for any other.
std::string OperationNamed(const std::string& span) {
  const auto open = span.find('(');
  // The order matters: back() and span[0] are reached only once a parenthesis was found, so the
  // span is not empty. The casts are needed because the character functions are undefined for
  // negative char values.
  if (open == std::string::npos || open == 0 || span.back() != ')' ||
      !std::isupper(static_cast<unsigned char>(span[0])))
    return "";
  // Whatever stands before the parenthesis must be a plain name, so a span such as `A.B(c)` yields
  // nothing.
  for (std::size_t i = 0; i < open; ++i)
    if (!std::isalnum(static_cast<unsigned char>(span[i])) && span[i] != '_') return "";
  // Drops the parameter list: `SetText(string)` gives "SetText". Callers thus compare names and
  // not parameter types.
  return span.substr(0, open);
}

// The type reference in docs/scene-format.md says what a call may name: every `Name(...)` in a
// type's row is an operation the loader takes for that type.
TEST(DataFormatSchema, TheDocumentedOperationsAreTheOnesTheLoaderTakes) {
  std::ifstream docs(std::string(TF_SOURCE_DIR) + "/docs/scene-format.md");
  ASSERT_TRUE(docs) << "docs/scene-format.md";
  bool inReference = false;
  bool inTypeTable = false;
  int rows = 0;
  std::string line;
  while (std::getline(docs, line)) {
    // Each "## " heading sets the flag anew, so the section ends at the next one. A "### " heading
    // does not match the prefix and leaves the section open.
    if (line.rfind("## ", 0) == 0) inReference = line == "## Type reference";
    if (line.rfind("| type |", 0) == 0) inTypeTable = true;
    // A table lasts as long as its lines begin with a bar. The header row does too, so the flag
    // set just above survives this test.
    if (line.rfind("|", 0) != 0) inTypeTable = false;
    // Rows that name a type start with a code span, which leaves out the header and the line of
    // dashes below it.
    if (!inReference || !inTypeTable || line.rfind("| `", 0) != 0) continue;
    // Code spans are the odd pieces between backticks; the first names the row's type.
    std::vector<std::string> spans;
    // Jumps from one pair of backticks to the next: "| `Text` | `SetText(string)` |" gives "Text"
    // and "SetText(string)". An opening backtick without a partner ends the search.
    for (std::size_t at = line.find('`'); at != std::string::npos;) {
      const auto end = line.find('`', at + 1);
      if (end == std::string::npos) break;
      spans.push_back(line.substr(at + 1, end - at - 1));
      at = line.find('`', end + 1);
    }
    ASSERT_FALSE(spans.empty()) << line;
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find(spans[0]);
    ASSERT_NE(type, nullptr) << spans[0] << " is documented but not registered";
    ++rows;
    for (std::size_t i = 1; i < spans.size(); ++i) {
      const std::string op = OperationNamed(spans[i]);
      if (op.empty()) continue;
      EXPECT_FALSE(type->FindOperations(op).empty())
          << spans[0] << " documents " << spans[i] << ", which the loader refuses";
    }
  }
  // Without a row count, a renamed heading or table header would let the test pass having compared
  // nothing.
  EXPECT_GT(rows, 0) << "no type rows under \"## Type reference\"";
}

// The settings reference is made from the game's schema (without the types only tests add),
// so the two say the same of every setting.
TEST(DataFormatSchema, TheSettingsReferenceIsTheOneTheSchemaMakes) {
  const auto schema = testsupport::RunToyfactory({"--schema"});
  ASSERT_EQ(schema.exitCode, 0) << schema.err;
  const TempDir dir;
  const std::string schemaFile = dir.Write("schema.json", schema.out);
  const auto r = RunProgram(
      {"python3", std::string(TF_SOURCE_DIR) + "/tools/settings-reference.py", schemaFile});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream docs(std::string(TF_SOURCE_DIR) + "/docs/settings-reference.md");
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  const std::string written((std::istreambuf_iterator<char>(docs)),
                            std::istreambuf_iterator<char>());
  // Comparing inside EXPECT_TRUE keeps a failure down to the message below, where EXPECT_EQ would
  // print both texts.
  EXPECT_TRUE(r.out == written)
      << "docs/settings-reference.md is not what the schema makes; remake it as "
         "tools/settings-reference.py says";
}

}  // namespace
