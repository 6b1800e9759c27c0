#pragma once

#include <string>

namespace platform {
class Engine;
class Font;
}  // namespace platform

namespace app {

// The engine's one UI layout as JSON, for checks that hold it against a real screen (the page's
// browser checks): the reference screen's size and, for every element laid out and not faded
// out, its object's path, its rect on screen and, for a label, the box its glyphs cover, laid
// out in `font` as a frame draws them, and its text size with the scales applied. Reference
// pixels, from the top left:
// {"width": W, "height": H, "elements": [{"path": "UI/Pause", "rect": [l, t, r, b],
//  "glyphs": [l, t, r, b], "size": S}, ...]}
std::string UiLayoutReport(const platform::Engine& engine, const platform::Font* font);

}  // namespace app
