/*
 * Checks a float setting that takes its value either from its own constant or from a shared
 * variable. The first tests build references in code; the fixture reads them from JSON through the
 * codec, with a world that holds the shared assets. A missing variable is reported when the value
 * is first read, while malformed data fails during loading with the file, path and reason.
 */
#include "references/Reference.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/LoadContext.h"
#include "references/Variable.h"
#include "support/SceneHarness.h"

using platform::DataError;
using platform::Handle;
using platform::NullReferenceError;
using Quorvel::ReferenceSystem::FloatReference;
using Quorvel::ReferenceSystem::FloatVariable;

namespace {

TEST(Reference, FreshOneReadsItsVariableNotItsConstant) {
  FloatReference fresh;
  EXPECT_THROW(fresh.Value(), NullReferenceError) << "a fresh reference does not read 0";

  FloatVariable speed;
  speed.SetValue(2.5f);
  // The constant of 9 differs from the variable's 2.5, so reading the wrong source would show.
  const FloatReference reading(false, 9, Handle<FloatVariable>(&speed));
  EXPECT_EQ(reading.Value(), 2.5f);
}

TEST(Reference, UsingItsConstantNeedsNoVariable) {
  const FloatReference constant(true, 4, nullptr);
  EXPECT_EQ(constant.Value(), 4.0f);
}

TEST(Reference, EveryHolderOfAVariableReadsANewValueAtOnce) {
  FloatVariable shared;
  const FloatReference first(false, 0, Handle<FloatVariable>(&shared));
  const FloatReference second(false, 0, Handle<FloatVariable>(&shared));
  // Set after both references were made, so neither can have kept a copy of the value from its
  // construction.
  shared.SetValue(-1.5f);
  EXPECT_EQ(first.Value(), -1.5f);
  EXPECT_EQ(second.Value(), -1.5f);
}

// A FloatReference setting read from scene data, as a component's field would be.
class ReferenceDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets are given before the world starts. Ping is there as an asset of another type, for
    // the case where a name exists but does not fit.
    world.Assets(R"({"MoveOffset": {"type": "FloatVariable", "_value": 1.25},
                     "Ping": {"type": "VoidEvent"}})");
    world.Scene("Main", R"({"objects": []})");
    world.Start("Main");
  }
  FloatReference Read(const char* json) {
    platform::LoadContext ctx(world.GetEngine().Data(), "scenes/Level.json");
    ctx.SetOwner("Mover on 'Line'");
    // Kept in a named variable so that the field stays part of the path until reading is done; a
    // temporary would leave it at once.
    auto scope = ctx.Enter("_moveOffset");
    // Starts out as a constant of 99, so a key that the codec failed to reset would be seen as 99
    // instead of the default.
    FloatReference out(true, 99, nullptr);
    platform::FieldCodec<FloatReference>::Read(nlohmann::json::parse(json), out, ctx);
    return out;
  }

  SceneHarness world;
};

TEST_F(ReferenceDataTest, ReadsAConstantOrAVariable) {
  EXPECT_EQ(Read(R"({"_useConstant": true, "_constant": 2})").Value(), 2.0f);
  EXPECT_EQ(Read(R"({"_variable": "MoveOffset"})").Value(), 1.25f);
  EXPECT_EQ(Read(R"({"_useConstant": false, "_constant": 2, "_variable": "MoveOffset"})").Value(),
            1.25f);
  EXPECT_EQ(Read(R"({"_useConstant": true})").Value(), 0.0f) << "left-out keys are defaults";
}

TEST_F(ReferenceDataTest, AVariableLeftOutFailsAtFirstReadNamingTheSetting) {
  // Without _useConstant the variable is used, so the constant of 2 is not a fallback. Reading the
  // data succeeds, and only Value throws.
  const FloatReference ref = Read(R"({"_constant": 2})");
  try {
    (void)ref.Value();
    FAIL() << "expected a null reference";
  } catch (const NullReferenceError& e) {
    // The message has to name the owner and field set on the load context, although loading is
    // long over when the error appears.
    EXPECT_NE(std::string(e.what()).find("Mover on 'Line', field '_moveOffset'"), std::string::npos)
        << e.what();
  }
}

TEST_F(ReferenceDataTest, BadValuesAreDataErrorsNamingPathAndReason) {
  struct Case {
    const char* json;
    const char* path;
    const char* reason;
  };
  // The path goes down to the offending key, except in the first case, where the whole setting has
  // the wrong form. The reason is matched as a part of the message.
  const Case cases[] = {
      {"2", "/_moveOffset", "expected {\"_useConstant\""},
      {R"({"_constant": "fast"})", "/_moveOffset/_constant", "expected a number"},
      {R"({"_useConstant": 1})", "/_moveOffset/_useConstant", "expected true or false"},
      {R"({"_variable": "Nowhere"})", "/_moveOffset/_variable",
       "no shared asset named \"Nowhere\""},
      {R"({"_variable": "Ping"})", "/_moveOffset/_variable", "is a VoidEvent, not a FloatVariable"},
      {R"({"_const": 2})", "/_moveOffset/_const", "unknown key \"_const\""},
  };
  for (const Case& c : cases) {
    // Adds the JSON of the current case to a failure, since the checks below are the same for all
    // of them.
    SCOPED_TRACE(c.json);
    try {
      Read(c.json);
      ADD_FAILURE() << "expected a data error";
    } catch (const DataError& e) {
      EXPECT_EQ(e.File(), "scenes/Level.json");
      EXPECT_EQ(e.Path(), c.path);
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
    }
  }
}

}  // namespace
