#pragma once

#include <string>

#include "platform/render/Font.h"

namespace platform {

// Reads a TrueType font and bakes the glyphs the game shows (Latin-1, typographic punctuation,
// the result screen's stars) into a one-channel atlas. Throws std::runtime_error naming the
// file when it cannot be read or is not a font.
Font BakeFont(const std::string& file);

}  // namespace platform
