/*
 * Checks that component data naming a scene that does not exist, or giving something other than a
 * name, ends in a data error with its file, JSON path and reason. One loop runs a table of cases,
 * splicing each component into a scene beside a good one. A last check reads the name back from
 * the plain value, given or defaulted.
 */
#include "scenes/SceneField.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/Errors.h"
#include "support/SceneHarness.h"

namespace {

TEST(SceneField, ABadSceneNameIsADataErrorNamingFilePathAndReason) {
  struct Case {
    const char* component;
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"type": "LoadSceneOnStart", "sceneToLoad": "Nowhere"})",
       "/objects/0/components/0/sceneToLoad", "no scene named \"Nowhere\" in scenes/"},
      {R"({"type": "LoadSceneOnStart", "sceneToLoad": 2})", "/objects/0/components/0/sceneToLoad",
       "expected the name of a scene, got the number 2"},
      {R"({"type": "LevelManager", "_levels": ["Main", "Nowhere"]})",
       "/objects/0/components/0/_levels/1", "no scene named \"Nowhere\" in scenes/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    SceneHarness world;
    world.Scene("Main", R"({"objects": []})");
    world.Scene(
        "Bad", std::string(R"({"objects": [{"name": "O", "components": [)") + c.component + "]}]}");
    try {
      // Starts Main, which has no objects, so the error has to come from checking Bad while the
      // data loads, not from running it.
      world.Start("Main");
      ADD_FAILURE() << "expected a data error";
    } catch (const platform::DataError& e) {
      EXPECT_NE(e.File().find("scenes/Bad.json"), std::string::npos) << e.File();
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_EQ(e.Reason(), c.reason);
    }
  }
}

TEST(SceneField, NamesTheSceneItWasGiven) {
  EXPECT_EQ(Quorvel::SceneFieldProperty::SceneField().SceneName(), "");
  EXPECT_EQ(Quorvel::SceneFieldProperty::SceneField("Sandbox1").SceneName(), "Sandbox1");
}

}  // namespace
