#pragma once

#include "platform/base/Math.h"
#include "platform/ui/ScreenRect.h"

namespace platform {

// What fills a UI quad: a plain colour, a shape cut from it, an image file, or a glyph of the
// font's atlas.
enum class UiFill { Solid, Circle, Star, Sprite, Glyph };

// One quad of the UI where it lands on screen, in reference pixels with every scale applied (a
// mirroring scale leaves left right of right), tinted by `color` with its opacity folded in.
struct UiQuad {
  ScreenRect rect;
  // The atlas or image coordinates at the top left and the bottom right corner.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Color color;
  UiFill fill = UiFill::Solid;
  // Of a Sprite quad: its image file in DrawList::sprites.
  int sprite = -1;
};

}  // namespace platform
