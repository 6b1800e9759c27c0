#pragma once

#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/ui/UIRect.h"

// Lays out the shown buttons of its list side by side, in list order, centred in their parent's
// rect, each `_buttonWidth` wide with `_gap` between them: a button hidden (the result's restart
// on a perfect level) leaves the others centred, not standing where they stood beside it.
// Heights are the buttons' own. Lays out when it is enabled and on `Layout`, which scene data
// calls after something shows or hides a button.
class ButtonRow : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ButtonRow>& t);
  // A data error for buttons of different parents: a row is centred in one parent's rect.
  static void CheckOneParent(const ButtonRow& self, platform::LoadContext& ctx);
  void Layout();

 protected:
  void OnEnabled() override;

 private:
  std::vector<platform::Handle<platform::UIRect>> _buttons;
  float _buttonWidth = 190;
  float _gap = 20;
};
