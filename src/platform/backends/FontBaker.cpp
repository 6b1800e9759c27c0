/*
 * Turns a font file into a Font: a square atlas of glyph images with the metrics and glyph boxes
 * that go with it. BakeFont reads the file, takes the line metrics, packs one range of characters
 * after another and moves the results into the Font, so no stb_truetype state outlives the call.
 */
#include "platform/backends/FontBaker.h"

#include <stb/stb_truetype.h>

#include "platform/base/Files.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kAtlasSize = 1024;
// Latin-1, typographic punctuation and the stars the result screen shows.
constexpr std::pair<int, int> kRanges[] = {{32, 224}, {0x2013, 20}, {0x2605, 2}};

}  // namespace

Font BakeFont(const std::string& file) {
  const std::optional<std::string> bytes = Files::ReadAllText(file);
  // stb_truetype keeps pointers into these bytes instead of copying them, so `bytes` has to live
  // until packing is done.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes ? bytes->data() : nullptr);
  stbtt_fontinfo info;
  if (!bytes || bytes->empty() ||
      !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)))
    throw std::runtime_error("cannot read the font \"" + file + "\"");
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Turns font units into pixels: with 2048 units to the em and a bake size of 48, an ascent of
  // 1900 becomes about 44.5.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, Font::kBakeSize);
  Font::Metrics metrics;
  metrics.ascent = static_cast<float>(ascent) * scale;
  metrics.descent = static_cast<float>(descent) * scale;
  metrics.lineGap = static_cast<float>(gap) * scale;

  // Packing clears the atlas itself. Made from a copy of zeroed memory rather than filled a
  // byte at a time, which the page's compiled code did slowly at its start.
  const auto atlasBytes = static_cast<std::size_t>(kAtlasSize * kAtlasSize);
  const auto zeros = std::make_unique<unsigned char[]>(atlasBytes);
  std::vector<unsigned char> atlas(zeros.get(), zeros.get() + atlasBytes);
  std::vector<Font::Range> ranges;
  std::vector<Font::Glyph> glyphs;
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
    throw std::runtime_error("cannot start packing the font \"" + file + "\"");
  for (const auto& [first, count] : kRanges) {
    std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(count));
    // STBTT_POINT_SIZE asks for an em of that size, which matches the scale of the metrics; a bare
    // number would set the height from ascent to descent instead.
    stbtt_PackFontRange(&pack, data, 0, STBTT_POINT_SIZE(Font::kBakeSize), first, count,
                        chars.data());
    // Taken before the range's glyphs are added, so the offset is where they start: 0, 224 and
    // 244. Character 0x2014 is then glyph 224 + 1 = 225.
    ranges.push_back({first, count, glyphs.size()});
    for (const auto& c : chars)
      glyphs.push_back({c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance, c.xoff2, c.yoff2});
  }
  stbtt_PackEnd(&pack);
  return Font(kAtlasSize, std::move(atlas), metrics, std::move(ranges), std::move(glyphs));
}

}  // namespace platform
