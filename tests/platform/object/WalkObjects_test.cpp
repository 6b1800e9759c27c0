#include "platform/object/WalkObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/object/Scene.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// Lists shorter and longer than the walk looks ahead, with objects that have no component among
// them (whose first component the walk must not look for).
TEST(WalkObjects, VisitsEveryObjectOnceInOrderWhateverTheListsLength) {
  for (const int count : {0, 1, 4, 5, 8, 9, 20}) {
    std::string objects;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      names.push_back("O" + std::to_string(i));
      objects += (i ? ", " : "") + std::string(R"({"name": ")") + names.back() + "\"" +
                 (i % 3 ? R"(, "components": [{"type": "BoxCollider"}])" : "") + "}";
    }
    DataDir data;
    data.Scene("Boot", "[" + objects + "]");
    TestEngine engine(data);
    std::vector<std::string> visited;
    platform::WalkObjects(engine->ActiveScene()->Roots(),
                          [&](const platform::SceneObject& o) { visited.push_back(o.Name()); });
    EXPECT_EQ(visited, names) << count << " objects";
  }
}

}  // namespace
