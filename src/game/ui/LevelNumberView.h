#pragma once

#include <string>
#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// A label that names the level being played: by the name its start card gives it where data
// lists one, else counted from 1 across every pass through the level list (the number the
// analytics report), from the progress record. Needs a Text on its own object.
class LevelNumberView : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<LevelNumberView>& t);
  // The level's name as its start card gives it, from `_levelNames` by the index SetLevel was
  // told; without one (a level started by name, an index past the list) the number.
  void Show();
  void SetLevel(int levelIndex) { _levelIndex = levelIndex; }

 private:
  // "{0}" is replaced by the number.
  std::string _format = "Level {0}";
  std::vector<std::string> _levelNames;
  int _levelIndex = -1;
};
