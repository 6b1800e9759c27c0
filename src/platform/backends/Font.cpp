/*
 * Bakes a font file into an atlas of glyph bitmaps and turns label text into textured quads. The
 * constructor does the baking once and keeps the placement of each glyph, and Layout only reads
 * those tables. Layout strips the markup, decodes UTF-8, wraps words into lines and then places
 * the glyphs. Widths are measured at the bake size and scaled to the requested size, so one atlas
 * serves them all.
 */
#include "platform/backends/Font.h"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

// Compares only the name: "size=30" gives "size" and "/color" gives "color". Case matters, and an
// unknown name such as "3" is no tag, so StripMarkup leaves it in the text.
bool IsMarkupTag(std::string_view tag) {
  // tag is what stands between '<' and '>'.
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const auto end = tag.find('=');
  const std::string_view name = tag.substr(0, end);
  for (const std::string_view known : {"color", "b", "i", "size", "u", "s"})
    if (name == known) return true;
  return false;
}

std::u32string Decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The shift leaves the payload bits of the lead byte: 5, 4 or 3 of them for one, two or three
    // further bytes. For the bytes C3 A9, 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    // The bound on i keeps a sequence cut off at the end of the text from reading past it.
    for (; extra > 0 && i < utf8.size(); --extra, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Empty parts are kept, so blank lines and repeated spaces survive: "a", two spaces and "b" split
// into "a", an empty part and "b".
std::vector<std::u32string> Split(const std::u32string& text, char32_t separator) {
  std::vector<std::u32string> parts(1);
  for (const char32_t c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back().push_back(c);
  }
  return parts;
}

// Latin-1, typographic punctuation and the stars the result screen shows.
constexpr std::pair<int, int> kRanges[] = {{32, 224}, {0x2013, 20}, {0x2605, 2}};

}  // namespace

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos && IsMarkupTag(text.substr(i + 1, close - i - 1))) {
        // The loop's own increment then steps over the '>'. A '<' that opens no known tag is
        // copied like any other character.
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

Font::Font(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  // stb_truetype keeps pointers into these bytes instead of copying them, so they must live until
  // the packing is done.
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  // An unreadable file leaves data empty, which is tested first so that stb_truetype never looks
  // at missing bytes.
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    throw std::runtime_error("cannot read the font \"" + file + "\"");
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
  ascent_ = static_cast<float>(ascent) * scale;
  descent_ = static_cast<float>(descent) * scale;
  lineGap_ = static_cast<float>(gap) * scale;

  atlas_.assign(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0);
  stbtt_pack_context pack;
  // A stride of 0 means rows without gaps, and the 1 is a pixel of padding between glyphs, which
  // limits bleeding when the atlas is sampled with filtering.
  if (!stbtt_PackBegin(&pack, atlas_.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
    throw std::runtime_error("cannot start packing the font \"" + file + "\"");
  for (const auto& [first, count] : kRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(count));
    // STBTT_POINT_SIZE makes the size mean the em, as in the scale above; a plain number would
    // mean ascent to descent, and glyphs and line metrics would disagree.
    stbtt_PackFontRange(&pack, data.data(), 0, STBTT_POINT_SIZE(kBakeSize), first, count,
                        chars.data());
    // The offset must be noted before the range's glyphs are added. The ranges start at 0, 224 and
    // 244, so U+2014 is found at 224 + 1 = 225.
    ranges_.push_back({first, count, packed_.size()});
    for (const auto& c : chars)
      packed_.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
  }
  stbtt_PackEnd(&pack);
}

const Font::Packed* Font::Find(char32_t codepoint) const {
  const auto cp = static_cast<int>(codepoint);
  for (const Range& r : ranges_)
    if (cp >= r.first && cp < r.first + r.count)
      return &packed_[r.offset + static_cast<std::size_t>(cp - r.first)];
  return nullptr;
}

// Measures in pixels at the bake size. A character outside the baked ranges adds nothing, just as
// Layout draws nothing for it.
float Font::Advance(const std::u32string& word) const {
  float width = 0;
  for (const char32_t c : word)
    if (const Packed* p = Find(c)) width += p->xadvance;
  return width;
}

std::vector<GlyphQuad> Font::Layout(std::string_view text, float size, Align align, float left,
                                    float top, float right, float bottom) const {
  const float scale = size / kBakeSize;
  // The box is converted to bake units so that words need no scaling while wrapping: at size 24
  // the scale is 0.5, and a box 200 pixels wide holds 400 units.
  const float maxWidth = (right - left) / scale;
  const float space = Advance(U" ");

  // Greedy wrapping at spaces, paragraph by paragraph.
  std::vector<std::u32string> lines;
  // Markup goes first, so that tags take up no width and a space inside one cannot break a line.
  for (const std::u32string& paragraph : Split(Decode(StripMarkup(text)), U'\n')) {
    std::u32string line;
    float width = 0;
    bool first = true;
    for (const std::u32string& word : Split(paragraph, U' ')) {
      const float w = Advance(word);
      // The first word of a line is never wrapped, so a word wider than the box gets a line to
      // itself and sticks out.
      if (!first && width + space + w > maxWidth) {
        lines.push_back(std::move(line));
        line.clear();
        width = 0;
        first = true;
      }
      if (!first) {
        line.push_back(U' ');
        width += space;
      }
      line += word;
      width += w;
      first = false;
    }
    // Pushed even when empty, so a blank line in the text keeps its height.
    lines.push_back(std::move(line));
  }

  const float lineHeight = ascent_ - descent_ + lineGap_;
  // The descent is negative below the baseline, so subtracting it above adds to the height. The
  // gap lies only between lines, hence one is taken off. A block taller than the box sticks out
  // equally at top and bottom.
  const float blockHeight = static_cast<float>(lines.size()) * lineHeight - lineGap_;
  const float blockTop = top + ((bottom - top) - blockHeight * scale) * 0.5f;
  std::vector<GlyphQuad> quads;
  const float atlas = static_cast<float>(kAtlasSize);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = Advance(lines[i]) * scale;
    float pen = align == Align::Left    ? left
                : align == Align::Right ? right - width
                                        : left + ((right - left) - width) * 0.5f;
    const float baseline = blockTop + (ascent_ + static_cast<float>(i) * lineHeight) * scale;
    for (const char32_t c : lines[i]) {
      const Packed* p = Find(c);
      if (!p) continue;
      // A glyph without a bitmap, such as a space, gets no quad but still moves the pen.
      if (p->x1 > p->x0)
        quads.push_back({pen + p->xoff * scale, baseline + p->yoff * scale, pen + p->xoff2 * scale,
                         baseline + p->yoff2 * scale, p->x0 / atlas, p->y0 / atlas, p->x1 / atlas,
                         p->y1 / atlas});
      pen += p->xadvance * scale;
    }
  }
  return quads;
}

}  // namespace platform
