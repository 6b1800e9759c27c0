#pragma once

#include <string>

#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// A label that names the level being played, counted from 1 across every pass through the
// level list (the number the analytics report), from the progress record. Needs a Text on its
// own object.
class LevelNumberView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelNumberView>& t);
  void Show();

 private:
  // "{0}" is replaced by the number.
  std::string _format = "Level {0}";
};
