/*
 * Checks that a handle notices when its target has been destroyed, and that a bad read throws an
 * error saying why. The first test uses a bare tracked struct; the second uses references loaded
 * from a scene, whose errors also name the component, object path and field.
 */
#include "platform/object/Handle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using platform::Handle;
using platform::NullReferenceError;
using testsupport::DataDir;
using testsupport::TestEngine;
using testsupport::TestProbe;

namespace {

struct Target : platform::Tracked {
  int value = 7;
};

// Returns the error's text, or a fixed text when nothing is thrown, so a missing error shows up as
// a failed comparison. Other exceptions pass through.
std::string MessageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const NullReferenceError& e) {
    return e.what();
  }
  return "(no NullReferenceError)";
}

TEST(Handle, KnowsWhenItsTargetIsGone) {
  auto target = std::make_unique<Target>();
  Handle<Target> handle(target.get());
  EXPECT_TRUE(handle.IsAlive());
  EXPECT_EQ(handle->value, 7);
  target.reset();
  // Still set although the target is gone. This is what separates "has been destroyed" from "is
  // not set" in the messages below.
  EXPECT_TRUE(handle.IsSet());
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(MessageOf([&] { (void)handle->value; }), "the referenced object has been destroyed");
  EXPECT_EQ(MessageOf([] { (void)Handle<Target>()->value; }), "the reference is not set");
}

// Two probes on one nested object, one without a target and one aimed at an object that comes
// later in the file.
DataDir HolderData() {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Shelf", "children": [{"name": "Holder", "components": [
          {"type": "TestProbe", "label": "Unset", "logFrames": false},
          {"type": "TestProbe", "label": "Set", "target": "Victim", "logFrames": false}]}]},
      {"name": "Victim"}])");
  return data;
}

TEST(Handle, ReadOfALoadedReferenceNamesTheComponentTypeObjectPathAndField) {
  DataDir data = HolderData();
  TestEngine engine(data);
  const auto probes = engine.Object("Shelf/Holder").GetComponentsInChildren<TestProbe>(true);
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(MessageOf([&] { probes[0]->UseTarget(); }),
            "TestProbe on 'Shelf/Holder', field 'target': the reference is not set");
  // Works while the victim exists, and leaves the log line checked at the end. The same call fails
  // once the victim is destroyed and a frame has run.
  probes[1]->UseTarget();
  engine->Destroy(engine.Object("Victim"));
  engine.RunFrames(1);
  EXPECT_EQ(
      MessageOf([&] { probes[1]->UseTarget(); }),
      "TestProbe on 'Shelf/Holder', field 'target': the referenced object has been destroyed");
  EXPECT_TRUE(testsupport::HasInOrder(engine.Logs(), {"0 Set uses Victim"}));
}

}  // namespace
