/*
 * Describes the label's data fields and lets code or data change its text, noting real changes in
 * the trace.
 */
#include "platform/ui/Text.h"

#include "platform/base/Trace.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

namespace platform {

TF_REGISTER_COMPONENT(Text);

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_).Explain("the text shown; SetText changes it");
  // Point sizes beyond any screen are a slip of the keyboard, caught at start-up.
  t.Field("size", &Text::size_, 0.0f, 1000.0f)
      .Explain("the font size", "pixels of the 540 x 960 reference screen");
  t.Field("color", &Text::color_).Explain("the colour of the glyphs");
  t.Field("align", &Text::align_)
      .Explain("a value containing left or right aligns that way; anything else centres");
  t.Field("outline", &Text::outline_)
      .Explain("drawn round every glyph so the text reads over any scene; clear: no outline");
  t.Operation("SetText", &Text::SetText);
}

void Text::SetText(std::string text) {
  // Setting the same text again, even every frame, ends here and adds no trace line.
  if (text == text_) return;
  text_ = std::move(text);
  // The path and line are built only while tracing is on. It reads the member because the
  // parameter has been moved from.
  if (Trace::Enabled()) Trace::Line("text", Object().Path() + " " + text_);
}

}  // namespace platform
