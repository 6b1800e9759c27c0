/*
 * Writes small data directories in which one scene file varies another, then checks what the
 * loader makes of them. WithVariant puts the variant under test beside the fixed base scene, and
 * Errors loads the directory and lists what loading and checking report. Sound variants are
 * compared with the whole scene they should yield, bad ones with the exact text of their errors.
 * The last test also covers errors that come from the base scene and not from an override.
 */
#include "platform/data/SceneVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"
#include "support/TestSupport.h"

using testsupport::DataDir;

namespace {

// A line with two parts of one name, three components (two of one type) and a part to drop.
constexpr const char* kBase = R"([
  {"name": "Line", "position": [0, 1, 2],
   "components": [{"type": "UIRect"}, {"type": "Text", "text": "a"}, {"type": "Text", "text": "b"}],
   "children": [{"name": "Part", "active": true}, {"name": "Part", "position": [1, 0, 0]},
                {"name": "Gone"}]},
  {"name": "Other"}
])";

// Scene takes just the list of objects, while Raw takes the full text of a file, so a test can
// hand in a variant with wrong or missing keys.
DataDir WithVariant(std::string_view variant) {
  DataDir data;
  data.Game(R"({"boot": "Base"})").Scene("Base", kBase).Raw("scenes/Variant.json", variant);
  return data;
}

// Every error of loading and checking the data directory, as --check lists them.
std::vector<std::string> Errors(const DataDir& data) {
  platform::DataErrors errors;
  // Loading and CheckData add to the same list, so the result holds both kinds of error in the
  // order they were found. The engine below needs the catalog even when loading has already
  // reported something.
  auto catalog = platform::DataCatalog::Load(data.Path(), &errors);
  {
    platform::Engine engine(*catalog);
    engine.CheckData(&errors);
  }
  std::vector<std::string> out;
  for (const auto& e : errors.All()) out.push_back(e.what());
  return out;
}

TEST(SceneVariant, LoadsAsTheWholeSceneItStandsFor) {
  // An index in brackets counts from 0 among the siblings of that name or type, and a name without
  // one means the first. So "Line/Text[1]" is the component with text "b", although it is third in
  // the list, and removing the UIRect does not disturb it. A number after a list setting picks an
  // element: "position/1" turns [0, 1, 2] into [0, 5, 2]. Null removes the thing named, and "size"
  // shows that a setting the base leaves out can be added.
  const DataDir data = WithVariant(R"({"variantOf": "Base", "overrides": {
    "Line/position/1": 5,
    "Line/Text[1]/text": "B",
    "Line/Text/size": 30,
    "Line/Part[1]/position": [2, 0, 0],
    "Line/Part/active": false,
    "Line/Gone": null,
    "Line/UIRect": null,
    "Other/active": false
  }})");
  // Stops here with the messages if the variant has errors, before the scene found below is
  // dereferenced.
  ASSERT_EQ(Errors(data), std::vector<std::string>{});
  const auto catalog = platform::DataCatalog::Load(data.Path());
  const nlohmann::json expected = nlohmann::json::parse(R"({"objects": [
    {"name": "Line", "position": [0, 5, 2],
     "components": [{"type": "Text", "text": "a", "size": 30}, {"type": "Text", "text": "B"}],
     "children": [{"name": "Part", "active": false}, {"name": "Part", "position": [2, 0, 0]}]},
    {"name": "Other", "active": false}
  ]})");
  // JSON objects compare without regard to key order, but lists must match in order. The loaded
  // data has neither "variantOf" nor "overrides" left in it; the base's name is kept in the field
  // checked next.
  EXPECT_EQ(catalog->FindScene("Variant")->data, expected);
  EXPECT_EQ(catalog->FindScene("Variant")->variantOf, "Base");

  // A variant of a variant varies the whole scene the first one stands for.
  DataDir chain = data;
  chain.Raw("scenes/Again.json",
            R"({"variantOf": "Variant", "overrides": {"Line/Part[1]": null}})");
  ASSERT_EQ(Errors(chain), std::vector<std::string>{});
  nlohmann::json again = expected;
  // The first variant has already dropped "Gone", so two children are left, and "Part[1]" is the
  // one at index 1.
  again["objects"][0]["children"].erase(1);
  EXPECT_EQ(platform::DataCatalog::Load(chain.Path())->FindScene("Again")->data, again);
}

TEST(SceneVariant, ABadVariantIsADataErrorNamingItsFilePathAndReason) {
  struct Case {
    const char* variant;
    const char* path;
    const char* reason;
  };
  // In an expected path each "/" inside an override's key is written "~1", the JSON Pointer
  // escape, because the whole key is a single step of the path. The third case is the shortest
  // possible loop, a scene that varies itself. The indexes are the first ones past the end: two
  // Parts allow 0 and 1, and a position of three numbers allows 0 to 2.
  const Case cases[] = {
      {R"({"variantOf": "Nope", "overrides": {}})", "/variantOf",
       "no scene named \"Nope\" in scenes/"},
      {R"({"variantOf": 3})", "/variantOf", "expected the name of the scene this one varies"},
      {R"({"variantOf": "Variant"})", "/variantOf",
       "\"Variant\" varies this scene in turn: a variant needs a whole scene at the end of its "
       "chain"},
      {R"({"variantOf": "Base", "objects": []})", "/objects",
       "unknown key \"objects\" in a variant (expected variantOf, overrides)"},
      {R"({"variantOf": "Base", "overrides": [1]})", "/overrides",
       "expected an object of \"<path>\": value"},
      {R"({"variantOf": "Base", "overrides": {"Lines/position": [0, 0, 0]}})",
       "/overrides/Lines~1position", "no object \"Lines\" at the top of the scene"},
      {R"({"variantOf": "Base", "overrides": {"Line/Part[2]/active": false}})",
       "/overrides/Line~1Part[2]~1active",
       "\"Line\" has no child, component or setting \"Part[2]\""},
      {R"({"variantOf": "Base", "overrides": {"Line/Drill/_speed": 1}})",
       "/overrides/Line~1Drill~1_speed", "\"Line\" has no child, component or setting \"Drill\""},
      {R"({"variantOf": "Base", "overrides": {"Line/position/3": 1}})",
       "/overrides/Line~1position~13", "\"3\" is no index of a list of 3"},
      {R"({"variantOf": "Base", "overrides": {"Line/Text/size": null}})",
       "/overrides/Line~1Text~1size", "nothing there to remove"},
      {R"({"variantOf": "Base", "overrides": {"Line/Text/font/name": "x"}})",
       "/overrides/Line~1Text~1font~1name", "no setting \"font\" to override"},
  };
  for (const Case& c : cases) {
    const DataDir data = WithVariant(c.variant);
    const std::string file = data.FileAt("scenes/Variant.json");
    // Comparing the whole list also proves that a bad variant gives one error and no others that
    // follow from it.
    EXPECT_EQ(Errors(data), std::vector<std::string>{file + ": " + c.path + ": " + c.reason})
        << c.variant;
  }
}

TEST(SceneVariant, AnErrorInAnOverriddenValueNamesTheOverride) {
  // The override replaces the whole second Text, and the mistake lies inside the new value. The
  // path is therefore the override's key followed by "/type", not the component's place in the
  // resulting scene, which would be /objects/0/components/2/type.
  const DataDir data =
      WithVariant(R"({"variantOf": "Base", "overrides": {"Line/Text[1]": {"type": "Nope"}}})");
  const std::vector<std::string> errors = Errors(data);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], data.FileAt("scenes/Variant.json") +
                           ": /overrides/Line~1Text[1]/type: unknown component type \"Nope\"");

  // Removing an object moves its later siblings up; an override set on one still names itself.
  const DataDir shifted = WithVariant(
      R"({"variantOf": "Base", "overrides": {"Line/Gone/active": "yes", "Line/Part[1]": null}})");
  const std::vector<std::string> moved = Errors(shifted);
  ASSERT_EQ(moved.size(), 1u);
  // rfind with position 0 tests for a prefix, so the wording of the reason after the path is left
  // open. "Gone" moves from child 2 to child 1 here, yet the path still names the key it was set
  // by.
  EXPECT_EQ(moved[0].rfind(
                shifted.FileAt("scenes/Variant.json") + ": /overrides/Line~1Gone~1active: ", 0),
            0u)
      << moved[0];

  // An error the variant only inherits is the varied scene's, listed once, under its file.
  DataDir inherited;
  inherited.Game(R"({"boot": "Base"})")
      .Scene("Base", R"([{"name": "A", "components": [{"type": "Nope"}]}, {"name": "B"}])")
      .Raw("scenes/Variant.json", R"({"variantOf": "Base", "overrides": {"B/active": false}})");
  EXPECT_EQ(Errors(inherited),
            std::vector<std::string>{inherited.FileAt("scenes/Base.json") +
                                     ": /objects/0/components/0/type: unknown component type "
                                     "\"Nope\""});
}

}  // namespace
