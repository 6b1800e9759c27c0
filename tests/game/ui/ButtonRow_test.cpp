/*
 * Checks that a row of buttons is centred in its parent, counting only the buttons that are
 * active. The tests switch buttons on or off, call Layout() and read the edges from a fresh UI
 * layout.
 */
#include "game/ui/ButtonRow.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A panel 400 wide with two buttons of 150 and a gap of 20 between them, authored off-centre.
class ButtonRowTest : public ::testing::Test {
 protected:
  // The engine is emplaced only once the data is complete. The authored anchors would give the
  // buttons spans of 0 to 200 and 200 to 400, so the expected spans can come only from the row.
  ButtonRowTest() {
    data_.Game(R"({"boot": "Result"})").Scene("Result", R"([
        {"name": "Panel", "components": [
          {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0],
           "offsetMax": [400, 300]},
          {"type": "ButtonRow", "_buttons": ["Panel/Restart", "Panel/Next"],
           "_buttonWidth": 150, "_gap": 20}], "children": [
          {"name": "Restart", "components": [{"type": "UIRect", "anchorMin": [0, 1],
            "anchorMax": [0.5, 1], "offsetMin": [0, -100], "offsetMax": [0, -40]}]},
          {"name": "Next", "components": [{"type": "UIRect", "anchorMin": [0.5, 1],
            "anchorMax": [1, 1], "offsetMin": [0, -100], "offsetMax": [0, -40]}]}]}])");
    engine_.emplace(data_, "Result");
  }
  // Left and right edge on the reference screen.
  std::pair<float, float> Span(const char* path) {
    const platform::ScreenRect r = Rect(path);
    return {r.left, r.right};
  }
  platform::ScreenRect Rect(const char* path) {
    // Lays the UI out anew on each call, so it sees the latest change. The path has to name an
    // element in that layout.
    return (*engine_)->LayOutUi().Find(engine_->Object(path))->laidOut;
  }
  ButtonRow& Row() { return *engine_->Object("Panel").GetComponent<ButtonRow>(); }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(ButtonRowTest, ShownButtonsStandSideBySideCentredInTheirParent) {
  // The row is 150 + 20 + 150 = 320 wide, which leaves (400 - 320) / 2 = 40 on each side.
  EXPECT_EQ(Span("Panel/Restart"), std::make_pair(40.0f, 190.0f));
  EXPECT_EQ(Span("Panel/Next"), std::make_pair(210.0f, 360.0f));
  const platform::ScreenRect next = Rect("Panel/Next");
  EXPECT_EQ(next.top, 200) << "heights are the buttons' own";
  EXPECT_EQ(next.bottom, 260);
}

TEST_F(ButtonRowTest, AHiddenButtonLeavesTheOthersCentred) {
  engine_->Object("Panel/Restart").SetActive(false);
  Row().Layout();
  // One button alone: (400 - 150) / 2 = 125, with no gap counted.
  EXPECT_EQ(Span("Panel/Next"), std::make_pair(125.0f, 275.0f));
  engine_->Object("Panel/Restart").SetActive(true);
  Row().Layout();
  EXPECT_EQ(Span("Panel/Restart"), std::make_pair(40.0f, 190.0f));
  EXPECT_EQ(Span("Panel/Next"), std::make_pair(210.0f, 360.0f));
}

}  // namespace
