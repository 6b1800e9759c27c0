/*
 * Builds a font in memory whose visible glyphs share one solid atlas patch.
 */
#include "platform/render/BoxFont.h"

#include <utility>
#include <vector>

namespace platform {

Font BoxFont() {
  constexpr int kFirst = 32, kCount = 95;
  std::vector<Font::Glyph> glyphs;
  for (int c = kFirst; c < kFirst + kCount; ++c) {
    const unsigned short side = c == ' ' ? 0 : 8;
    glyphs.push_back({0, 0, side, side, 0, -36, 24, 24, 0});
  }
  // 36 above the baseline and 12 below make 48, so 24 is half.
  return Font(64, std::vector<unsigned char>(64 * 64, 255), {36, -12, 0}, {{kFirst, kCount, 0}},
              std::move(glyphs));
}

}  // namespace platform
