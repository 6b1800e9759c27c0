#pragma once

#include "platform/render/Font.h"

namespace platform {

// A stand-in face that needs no font file, for lists built without a window (tests, the
// headless display, benchmarks): every printable ASCII glyph is a box half an em wide and three
// quarters of an em high standing on the baseline, in the top left 8x8 pixels of a 64-pixel
// atlas; the space and everything else draw nothing.
Font BoxFont();

}  // namespace platform
