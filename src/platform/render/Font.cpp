/*
 * Turns a label's marked-up UTF-8 text into positioned glyph quads. Layout drives the work: the
 * text is stripped of markup, decoded to code points, broken into lines by measured width, and
 * then walked again line by line with a pen that emits quads. Each stage fills a member buffer
 * that the next one reads, and the lines are index pairs into the decoded text. Because a const
 * call writes these shared buffers, calls on one font must not overlap.
 */
#include "platform/render/Font.h"

namespace platform {

namespace {

// The name must match exactly up to '=': "color=red" and "/b" are tags, while "3" or "B" is not
// and stays visible text.
bool IsMarkupTag(std::string_view tag) {
  // tag is what stands between '<' and '>'.
  if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
  const auto end = tag.find('=');
  const std::string_view name = tag.substr(0, end);
  for (const std::string_view known : {"color", "b", "i", "size", "u", "s"})
    if (name == known) return true;
  return false;
}

void StripMarkup(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      // An unclosed or unknown '<' is kept as a character and the scan resumes right after it, so
      // in "a < b <i>c" the first '<' is printed and the <i> is still dropped.
      if (close != std::string_view::npos && IsMarkupTag(text.substr(i + 1, close - i - 1))) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
}

void Decode(std::string_view utf8, std::u32string& out) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of bytes to follow and the mask for its own bits: 0xE2 means
    // two more and keeps 0x02, so E2 82 AC becomes 0x20AC.
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    for (; extra > 0 && i < utf8.size(); --extra, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out.push_back(cp);
  }
}

}  // namespace

Font::Font(int atlasSize, std::vector<unsigned char> atlas, Metrics metrics,
           std::vector<Range> ranges, std::vector<Glyph> glyphs)
    : atlasSize_(atlasSize),
      atlas_(std::move(atlas)),
      metrics_(metrics),
      ranges_(std::move(ranges)),
      glyphs_(std::move(glyphs)) {
  // The longest label laid out later must not grow them mid-play.
  stripped_.reserve(512);
  chars_.reserve(512);
  lines_.reserve(32);
}

// The first range holding the code point wins. Callers treat null as no glyph and no width.
const Font::Glyph* Font::Find(char32_t codepoint) const {
  const auto cp = static_cast<int>(codepoint);
  for (const Range& r : ranges_)
    if (cp >= r.first && cp < r.first + r.count)
      return &glyphs_[r.offset + static_cast<std::size_t>(cp - r.first)];
  return nullptr;
}

float Font::Advance(std::size_t begin, std::size_t end) const {
  float width = 0;
  for (std::size_t i = begin; i < end; ++i)
    if (const Glyph* g = Find(chars_[i])) width += g->xadvance;
  return width;
}

Font::Align Font::AlignNamed(std::string_view name) {
  if (name.find("left") != std::string_view::npos) return Align::Left;
  if (name.find("right") != std::string_view::npos) return Align::Right;
  return Align::Center;
}

void Font::Layout(std::string_view text, float size, Align align, const ScreenRect& box,
                  std::vector<GlyphQuad>& out) const {
  const float left = box.left, top = box.top, right = box.right, bottom = box.bottom;
  const float scale = size / kBakeSize;
  // Widths are compared at the bake size, so the box is scaled instead of each advance: at size 24
  // a 200 pixel box holds 400 units.
  const float maxWidth = (right - left) / scale;
  float space = 0;
  if (const Glyph* g = Find(U' ')) space += g->xadvance;

  StripMarkup(text, stripped_);
  Decode(stripped_, chars_);
  // Greedy wrapping at spaces, paragraph by paragraph. Words are split at every space, so a
  // line is always one run of the text: its words and the spaces between them.
  lines_.clear();
  const std::size_t n = chars_.size();
  for (std::size_t paragraph = 0;;) {
    std::size_t paragraphEnd = chars_.find(U'\n', paragraph);
    if (paragraphEnd == std::u32string::npos) paragraphEnd = n;
    std::size_t lineBegin = paragraph, lineEnd = paragraph;
    float width = 0;
    bool first = true;
    for (std::size_t word = paragraph;;) {
      std::size_t wordEnd = chars_.find(U' ', word);
      if (wordEnd == std::u32string::npos || wordEnd > paragraphEnd) wordEnd = paragraphEnd;
      const float w = Advance(word, wordEnd);
      // A line's first word is never wrapped, so one wider than the box overflows on its own line
      // instead of leaving an empty one. The space at a break belongs to neither line.
      if (!first && width + space + w > maxWidth) {
        lines_.emplace_back(lineBegin, lineEnd);
        lineBegin = word;
        width = 0;
        first = true;
      }
      if (!first) width += space;
      width += w;
      lineEnd = wordEnd;
      first = false;
      if (wordEnd == paragraphEnd) break;
      word = wordEnd + 1;
    }
    // Also reached by empty text and after a final '\n', each giving an empty line that counts
    // towards the block's height.
    lines_.emplace_back(lineBegin, lineEnd);
    if (paragraphEnd == n) break;
    paragraph = paragraphEnd + 1;
  }

  const float lineHeight = metrics_.ascent - metrics_.descent + metrics_.lineGap;
  // The last line has no gap below it. A block taller than the box sticks out equally above and
  // below.
  const float blockHeight = static_cast<float>(lines_.size()) * lineHeight - metrics_.lineGap;
  const float blockTop = top + ((bottom - top) - blockHeight * scale) * 0.5f;
  const float atlas = static_cast<float>(atlasSize_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto [begin, end] = lines_[i];
    const float width = Advance(begin, end) * scale;
    float pen = align == Align::Left    ? left
                : align == Align::Right ? right - width
                                        : left + ((right - left) - width) * 0.5f;
    const float baseline =
        blockTop + (metrics_.ascent + static_cast<float>(i) * lineHeight) * scale;
    for (std::size_t c = begin; c < end; ++c) {
      const Glyph* g = Find(chars_[c]);
      if (!g) continue;
      // A glyph with no width in the atlas, as a space may be, draws nothing but still moves the
      // pen.
      if (g->x1 > g->x0)
        out.push_back({pen + g->xoff * scale, baseline + g->yoff * scale, pen + g->xoff2 * scale,
                       baseline + g->yoff2 * scale, g->x0 / atlas, g->y0 / atlas, g->x1 / atlas,
                       g->y1 / atlas});
      pen += g->xadvance * scale;
    }
  }
}

}  // namespace platform
