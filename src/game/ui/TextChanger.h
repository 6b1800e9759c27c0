#pragma once

#include <string>
#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

// A label that shows the next text of its list each time its object is shown.
class TextChanger : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<TextChanger>& t);
  // Shows the changer unless the level failed.
  void Activate(bool failStatus);

 protected:
  void OnCreate() override;
  void OnEnabled() override;

 private:
  std::vector<std::string> _avaiableStrings;
  int _curStringIndex = 0;
  platform::Handle<platform::Text> _text;
};
