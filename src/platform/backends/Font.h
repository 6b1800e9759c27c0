#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One glyph's quad: screen pixels (y down) and atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Text without its markup: colour, size, bold and italic tags are dropped, the words stay.
std::string StripMarkup(std::string_view text);

// A TrueType font baked once into a one-channel atlas, and the layout of labels in it.
class Font {
 public:
  // Throws std::runtime_error naming the file when it cannot be read or is not a font.
  explicit Font(const std::string& file);

  int AtlasSize() const { return kAtlasSize; }
  const std::vector<unsigned char>& Atlas() const { return atlas_; }

  enum class Align { Left, Center, Right };
  // Lays a label out inside a box, wrapping at spaces to its width, the block centred
  // vertically; `size` is the em size in pixels.
  std::vector<GlyphQuad> Layout(std::string_view text, float size, Align align, float left,
                                float top, float right, float bottom) const;

 private:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakeSize = 48;

  struct Packed {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  struct Range {
    int first, count;
    std::size_t offset;
  };
  const Packed* Find(char32_t codepoint) const;
  float Advance(const std::u32string& word) const;

  std::vector<unsigned char> atlas_;
  std::vector<Packed> packed_;
  std::vector<Range> ranges_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace platform
