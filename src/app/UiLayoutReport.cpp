/*
 * Walks the elements of one engine UI layout and builds a JSON tree from them, returned as compact
 * text. A label's glyphs are laid out in its element's `laidOut` area, then mapped by that
 * element's placement before they are measured. Nothing is kept between calls.
 */
#include "app/UiLayoutReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout.h"

namespace app {

namespace {

nlohmann::json Rect(float left, float top, float right, float bottom) {
  return nlohmann::json::array({left, top, right, bottom});
}

}  // namespace

std::string UiLayoutReport(const platform::Engine& engine, const platform::Font* font) {
  nlohmann::json elements = nlohmann::json::array();
  std::vector<platform::GlyphQuad> glyphs;
  for (const platform::UIElement& e : engine.LayOutUi().Elements()) {
    if (e.alpha <= 0) continue;
    nlohmann::json element;
    element["path"] = e.object->Path();
    element["rect"] = Rect(e.onScreen.left, e.onScreen.top, e.onScreen.right, e.onScreen.bottom);
    const auto* text = e.object->GetComponent<platform::Text>();
    // Without a font, or for a disabled or empty label, the element has neither "glyphs" nor
    // "size".
    if (font && text && text->IsEnabled() && !text->GetText().empty()) {
      glyphs.clear();
      font->Layout(text->GetText(), text->Size(), platform::Font::AlignNamed(text->Align()),
                   e.laidOut, glyphs);
      // The bounds start inside out, so the first quad replaces all four.
      float left = std::numeric_limits<float>::max(), top = left;
      float right = std::numeric_limits<float>::lowest(), bottom = right;
      for (const platform::GlyphQuad& g : glyphs) {
        // Both edges are compared because a mirroring placement swaps them: 10 and 30 mapped to
        // -10 and -30 give left -30, right -10.
        left = std::min({left, e.placement.X(g.x0), e.placement.X(g.x1)});
        right = std::max({right, e.placement.X(g.x0), e.placement.X(g.x1)});
        top = std::min({top, e.placement.Y(g.y0), e.placement.Y(g.y1)});
        bottom = std::max({bottom, e.placement.Y(g.y0), e.placement.Y(g.y1)});
      }
      // With no quads the bounds are still float limits, so the key is omitted.
      if (!glyphs.empty()) element["glyphs"] = Rect(left, top, right, bottom);
      // Height 20 at scaleY -1.5 gives 30.
      element["size"] = text->Size() * std::abs(e.placement.scaleY);
    }
    elements.push_back(std::move(element));
  }
  nlohmann::json report;
  report["width"] = engine.Settings().screenWidth;
  report["height"] = engine.Settings().screenHeight;
  report["elements"] = std::move(elements);
  return report.dump();
}

}  // namespace app
