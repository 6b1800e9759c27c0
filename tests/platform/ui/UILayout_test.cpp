/*
 * Checks where UI elements are laid out, where they appear once scaled, and which object a pointer
 * position hits. Scenes are given as JSON, LayOutUi produces the layout, and the tests read its
 * elements, Find and HitTest. One test also sends pointer events through the engine, so that the
 * input path is held to the same drawn rectangles. The last runs a table of changes to the object
 * tree between two layouts, to show that the second one picks them up.
 */
#include "platform/ui/UILayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object/SceneObject.h"
#include "platform/ui/UIRect.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDir;
using testsupport::TestEngine;

// On the 540x960 reference screen: a panel over the middle quarter, shrunk to half about its
// middle and half faded, with a badge in its top left quarter and a hidden element.
DataDir ScaledPanel() {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", R"([
    {"name": "Panel", "scale": [0.5, 0.5, 1], "components": [
      {"type": "UIRect", "anchorMin": [0.25, 0.25], "anchorMax": [0.75, 0.75]},
      {"type": "CanvasGroup", "alpha": 0.5},
      {"type": "TestPointerProbe", "label": "P", "logFrames": false}],
     "children": [
      {"name": "Badge", "components": [{"type": "UIRect", "anchorMax": [0.5, 0.5]}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "UIRect"}]}])");
  return d;
}

// One expected element: its rectangle before its own or a parent's scale, the rectangle after
// scaling, and its opacity.
struct ElementCase {
  const char* path;
  platform::ScreenRect laidOut;
  platform::ScreenRect onScreen;
  float alpha;
};

// Uses EXPECT for each edge, so one failure still reports the others, and the text says which
// element and rectangle it was.
void ExpectRect(const platform::ScreenRect& got, const platform::ScreenRect& want,
                const std::string& what) {
  EXPECT_FLOAT_EQ(got.left, want.left) << what;
  EXPECT_FLOAT_EQ(got.top, want.top) << what;
  EXPECT_FLOAT_EQ(got.right, want.right) << what;
  EXPECT_FLOAT_EQ(got.bottom, want.bottom) << what;
}

TEST(UILayout, ScaledElementsAndTheirChildrenAreLaidOutWhereTheyAreDrawn) {
  TestEngine engine(ScaledPanel());
  const platform::UILayout layout = engine->LayOutUi();
  // The panel spans 135 to 405 and 240 to 720, with its middle at (270, 480). Halving about that
  // point leaves 67.5 to each side and 120 up and down: 202.5 to 337.5 and 360 to 600. The badge
  // shrinks about the panel's middle, not its own, so its lower right corner stays at (270, 480).
  // It also takes on the panel's opacity of 0.5.
  const std::vector<ElementCase> expected = {
      {"Panel", {135, 240, 405, 720}, {202.5f, 360, 337.5f, 600}, 0.5f},
      {"Panel/Badge", {135, 240, 270, 480}, {202.5f, 360, 270, 480}, 0.5f},
  };
  // Must stop the test on a mismatch, since the loop below indexes the elements by the expected
  // count.
  ASSERT_EQ(layout.Elements().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const platform::UIElement& e = layout.Elements()[i];
    const ElementCase& want = expected[i];
    EXPECT_EQ(e.object->Path(), want.path);
    ExpectRect(e.laidOut, want.laidOut, std::string(want.path) + " laid out");
    ExpectRect(e.onScreen, want.onScreen, std::string(want.path) + " on screen");
    EXPECT_FLOAT_EQ(e.alpha, want.alpha) << want.path;
  }
  // An inactive object gets no element, so looking it up gives null.
  EXPECT_EQ(layout.Find(engine.Object("Hidden")), nullptr);
}

TEST(UILayout, AScaledElementIsHitWhereItIsDrawnAndNotWhereItWouldBeUnscaled) {
  TestEngine engine(ScaledPanel());
  const platform::UILayout layout = engine->LayOutUi();
  // Over the badge, which takes no pointer: the panel under it.
  EXPECT_EQ(layout.HitTest(210, 370), &engine.Object("Panel"));
  // Inside the unscaled panel, outside the drawn one.
  EXPECT_EQ(layout.HitTest(150, 250), nullptr);

  using Kind = platform::PointerEvent::Kind;
  // The first point lies only in the unscaled panel, the second in the drawn one. Each tap gets a
  // frame of its own, so the frame number in the log tells which of them arrived.
  for (const auto& [x, y] : {std::pair{150.0f, 250.0f}, std::pair{330.0f, 590.0f}}) {
    platform::PointerEvent down;
    down.kind = Kind::Down;
    // Pointer events carry positions as fractions of the screen, unlike HitTest above, which takes
    // reference units.
    down.x = x / 540;
    down.y = y / 960;
    engine->QueuePointer(down);
    platform::PointerEvent up = down;
    up.kind = Kind::Up;
    engine->QueuePointer(up);
    engine.RunFrames(1);
  }
  EXPECT_EQ(engine.Logs(), (std::vector<std::string>{"0 P create", "0 P enable", "1 P first",
                                                     "2 P down 0", "2 P up 0"}));
}

// The layout walks only the objects at or above a UI element; each way an element can come to lie
// below objects that had none must bring the walk to it.
struct ArrivalCase {
  const char* how;
  // The change to make between the two layouts, on a running engine.
  std::function<void(TestEngine&)> act;
  const char* laidOut;
};

TEST(UILayout, AnElementIsLaidOutHoweverItCameBelowObjectsWithoutUi) {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", R"([
    {"name": "World", "children": [{"name": "Arm", "children": [{"name": "Tip"}]},
      {"name": "Sign", "components": [{"type": "UIRect"}]}]},
    {"name": "Panel", "components": [{"type": "UIRect"}]}])");
  // Holds no UI at all, so the cases that use Crane check that a scene without elements can gain
  // its first one.
  d.Scene("Yard", R"([{"name": "Crane", "children": [{"name": "Hook"}]}])");
  const std::vector<ArrivalCase> cases = {
      {"loaded below world objects", [](TestEngine&) {}, "World/Sign"},
      {"a rect added in code below world objects",
       [](TestEngine& e) { e.Object("World/Arm/Tip").AddComponent<platform::UIRect>(); },
       "World/Arm/Tip"},
      {"moved below a world object",
       [](TestEngine& e) { e.Object("Panel").SetParent(&e.Object("World/Arm/Tip")); },
       "World/Arm/Tip/Panel"},
      {"moved into a scene that had no UI",
       [](TestEngine& e) { e.Object("Panel").SetParent(&e.Object("Crane/Hook")); },
       "Crane/Hook/Panel"},
      {"a rect added in code to a scene that had no UI",
       [](TestEngine& e) { e.Object("Crane/Hook").AddComponent<platform::UIRect>(); },
       "Crane/Hook"},
      {"a root made in code",
       [](TestEngine& e) { e->CreateObject("Badge").AddComponent<platform::UIRect>(); }, "Badge"},
  };
  for (const ArrivalCase& c : cases) {
    // Each case changes the object tree, so it needs an engine of its own.
    TestEngine engine(d);
    engine->LoadSceneAdditive("Yard");
    // The additive load is carried out while a frame runs. Without this frame the cases that look
    // up Crane/Hook would come too early.
    engine.RunFrames(1);
    engine->LayOutUi();  // the layout before the change, as a running game has one
    c.act(engine);
    const platform::UILayout& layout = engine->LayOutUi();
    const platform::UIElement* element = layout.Find(engine.Object(c.laidOut));
    // Reported without ending the test, so the remaining cases still run and the null element is
    // not read.
    if (!element) {
      ADD_FAILURE() << "not laid out: " << c.how;
      continue;
    }
    // A rect without anchors fills the screen width of 540, also below objects that have no rect
    // themselves.
    EXPECT_FLOAT_EQ(element->onScreen.right, 540) << c.how;
  }
}

}  // namespace
