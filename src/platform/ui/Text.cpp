#include "platform/ui/Text.h"

#include "platform/base/Trace.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

namespace platform {

TF_REGISTER_COMPONENT(Text);

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_);
  // Point sizes beyond any screen are a slip of the keyboard, caught at start-up.
  t.Field("size", &Text::size_, 0.0f, 1000.0f);
  t.Field("color", &Text::color_);
  t.Field("align", &Text::align_);
  t.Field("outline", &Text::outline_);
  t.Operation("SetText", &Text::SetText);
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  if (Trace::Enabled()) Trace::Line("text", Object().Path() + " " + text_);
}

}  // namespace platform
