/*
 * Writes a small UI scene as JSON, plays one frame of it and checks the parsed layout report
 * against rects worked out from the report's own width and height, so no screen size is fixed
 * here.
 */
#include "app/UiLayoutReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/device/HeadlessDisplay.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

TEST(UiLayoutReportTest, NamesEveryShownElementWithItsRectAndALabelsGlyphBox) {
  DataDir data;
  data.Game(R"({"boot": "Ui"})").Scene("Ui", R"([
      {"name": "Panel", "components": [{"type": "UIRect", "anchorMin": [0.5, 0.5],
         "anchorMax": [0.5, 0.5], "offsetMin": [-100, -50], "offsetMax": [100, 50]}],
       "children": [
        {"name": "Label", "components": [{"type": "UIRect"},
          {"type": "Text", "text": "Hi", "size": 20}]},
        {"name": "Faded", "components": [{"type": "UIRect"},
          {"type": "CanvasGroup", "alpha": 0}]},
        {"name": "Hidden", "active": false, "components": [{"type": "UIRect"}]}]}])");
  TestEngine engine(data, "Ui");
  engine.RunFrames(1);
  const platform::HeadlessDisplay display;
  const auto report = nlohmann::json::parse(app::UiLayoutReport(engine.Get(), display.TextFont()));
  const float w = report["width"], h = report["height"];
  ASSERT_EQ(report["elements"].size(), 2u) << "neither the faded nor the inactive one";
  const auto& panel = report["elements"][0];
  EXPECT_EQ(panel["path"], "Panel");
  // Both anchors sit at the centre, so the rect is the centre plus the offsets, given as two
  // corners: on a width of 800 its x runs from 400 - 100 = 300 to 500.
  EXPECT_EQ(panel["rect"], (nlohmann::json{w / 2 - 100, h / 2 - 50, w / 2 + 100, h / 2 + 50}));
  EXPECT_FALSE(panel.contains("glyphs")) << "no label";
  const auto& label = report["elements"][1];
  EXPECT_EQ(label["path"], "Panel/Label");
  EXPECT_EQ(label["size"], 20);
  const auto& glyphs = label["glyphs"];
  ASSERT_EQ(glyphs.size(), 4u);
  // Entries 0 and 2 are the left and right edges, in the rect's order. The panel's bounds serve
  // for the label, which sets no anchors or offsets of its own.
  EXPECT_GT(glyphs[0].get<float>(), w / 2 - 100) << "inside the label's rect, centred";
  EXPECT_LT(glyphs[2].get<float>(), w / 2 + 100);
  EXPECT_LT(glyphs[0].get<float>(), glyphs[2].get<float>());
}

}  // namespace
