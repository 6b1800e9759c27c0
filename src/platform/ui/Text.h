#pragma once

#include <string>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// A text label.
class Text : public Component {
 public:
  static void Describe(TypeBuilder<Text>& t);

  const std::string& GetText() const { return text_; }
  // Traces the change when the text differs.
  void SetText(std::string text);
  float Size() const { return size_; }
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  const std::string& Align() const { return align_; }
  // Drawn around every glyph so the text reads over any scene; clear: no outline.
  Color Outline() const { return outline_; }

 private:
  std::string text_;
  float size_ = 32;
  Color color_{1, 1, 1, 1};
  std::string align_ = "center";
  Color outline_{0, 0, 0, 0};
};

}  // namespace platform
