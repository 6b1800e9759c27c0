#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/ScreenRect.h"

namespace platform {

// One glyph's quad: screen pixels (y down) and atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// A face's glyphs baked into a one-channel atlas, and the layout of labels with them. Baking
// reads a font file, a back end's work (BakeFont); laying out is the engine's, so what a frame
// draws is known without a window.
class Font {
 public:
  // Where a glyph sits in the atlas (pixels) and how it stands on the pen, at the bake size.
  struct Glyph {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  // A run of consecutive code points and where its glyphs start in the glyph list.
  struct Range {
    int first, count;
    std::size_t offset;
  };
  // Of the face at the bake size, in pixels; descent is below the baseline, so negative.
  struct Metrics {
    float ascent = 0, descent = 0, lineGap = 0;
  };
  static constexpr float kBakeSize = 48;

  Font(int atlasSize, std::vector<unsigned char> atlas, Metrics metrics, std::vector<Range> ranges,
       std::vector<Glyph> glyphs);

  int AtlasSize() const { return atlasSize_; }
  const std::vector<unsigned char>& Atlas() const { return atlas_; }
  const Metrics& FaceMetrics() const { return metrics_; }
  const std::vector<Range>& Ranges() const { return ranges_; }
  const std::vector<Glyph>& Glyphs() const { return glyphs_; }

  enum class Align { Left, Center, Right };
  // A label's alignment as data writes it ("upper left", "center", "right"): left, right,
  // or centred when it names neither.
  static Align AlignNamed(std::string_view name);
  // Lays a label out inside a box, wrapping at spaces to its width, the block centred
  // vertically; `size` is the em size in pixels. Colour, size, bold and italic tags are
  // dropped, the words stay. Appends to `out`; reuses its own room, so a steady frame's labels
  // allocate nothing.
  void Layout(std::string_view text, float size, Align align, const ScreenRect& box,
              std::vector<GlyphQuad>& out) const;

 private:
  const Glyph* Find(char32_t codepoint) const;
  float Advance(std::size_t begin, std::size_t end) const;

  int atlasSize_;
  std::vector<unsigned char> atlas_;
  Metrics metrics_;
  std::vector<Range> ranges_;
  std::vector<Glyph> glyphs_;
  // The label being laid out: without markup, decoded, and its lines as [begin, end) of chars_.
  mutable std::string stripped_;
  mutable std::u32string chars_;
  mutable std::vector<std::pair<std::size_t, std::size_t>> lines_;
};

}  // namespace platform
