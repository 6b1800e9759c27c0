/*
 * Lays out short labels with the box font and compares every quad with corners worked out by hand.
 * One test feeds a table of cases to a single shared font and output vector, clearing the vector
 * between cases. The other shows why that clearing is needed.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/BoxFont.h"

namespace {

using Align = platform::Font::Align;

// In the box font at 48 pixels every glyph is 24 wide and 36 high and a line is 48 high.
TEST(Font, LabelsWrapAtSpacesAlignInTheirBoxAndDropTheirMarkup) {
  struct Case {
    const char* what;
    std::string text;
    float size;
    Align align;
    platform::ScreenRect box;
    std::vector<std::pair<float, float>> corners;  // each glyph's top left
  };
  // Spaces advance the pen but give no quad, so "AB CD" expects four corners. Centred in 200, its
  // five 24-wide advances leave (200 - 120) / 2 = 40 on the left, and C lands at 40 + 3 * 24 =
  // 112. Lines are centred vertically under every alignment: one 48-high line in 96 starts at 24,
  // two fill the box from 0.
  const std::vector<Case> cases = {
      {"too wide for one line",
       "AB CD",
       48,
       Align::Left,
       {0, 0, 100, 96},
       {{0, 0}, {24, 0}, {0, 48}, {24, 48}}},
      {"one line, centred both ways",
       "AB CD",
       48,
       Align::Center,
       {0, 0, 200, 96},
       {{40, 24}, {64, 24}, {112, 24}, {136, 24}}},
      {"a line break, right-aligned",
       "A\nBC",
       48,
       Align::Right,
       {0, 0, 100, 96},
       {{76, 0}, {52, 48}, {76, 48}}},
      {"known tags dropped, others kept",
       "<color=#ff0000>A</color><x>",
       48,
       Align::Left,
       {0, 0, 200, 96},
       {{0, 24}, {24, 24}, {48, 24}, {72, 24}}},
      {"half size", "AB", 24, Align::Left, {10, 0, 200, 96}, {{10, 36}, {22, 36}}},
      {"a word wider than its box keeps its line",
       "ABC",
       48,
       Align::Left,
       {0, 0, 50, 96},
       {{0, 24}, {24, 24}, {48, 24}}},
  };
  const platform::Font font = platform::BoxFont();
  std::vector<platform::GlyphQuad> glyphs;
  for (const Case& c : cases) {
    glyphs.clear();
    font.Layout(c.text, c.size, c.align, c.box, glyphs);
    // Stops the test on a mismatch, since the loop below indexes both vectors together.
    ASSERT_EQ(glyphs.size(), c.corners.size()) << c.what;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_FLOAT_EQ(glyphs[i].x0, c.corners[i].first) << c.what << ", glyph " << i;
      EXPECT_FLOAT_EQ(glyphs[i].y0, c.corners[i].second) << c.what << ", glyph " << i;
      EXPECT_FLOAT_EQ(glyphs[i].x1 - glyphs[i].x0, c.size / 2) << c.what << ", glyph " << i;
    }
  }
}

TEST(Font, LayingOutAppendsToWhatIsThere) {
  const platform::Font font = platform::BoxFont();
  std::vector<platform::GlyphQuad> glyphs;
  font.Layout("A", 48, Align::Left, {0, 0, 100, 100}, glyphs);
  font.Layout("B", 48, Align::Left, {0, 0, 100, 100}, glyphs);
  EXPECT_EQ(glyphs.size(), 2u);
}

}  // namespace
