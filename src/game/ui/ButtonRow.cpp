#include "game/ui/ButtonRow.h"

#include <vector>

#include "game/ui/RowLayout.h"
#include "platform/base/BlockPool.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(ButtonRow);

void ButtonRow::Describe(platform::TypeBuilder<ButtonRow>& t) {
  t.Field("_buttons", &ButtonRow::_buttons)
      .Explain(
          "the buttons laid out side by side in this order, the shown ones only; children of "
          "one parent");
  t.Field("_buttonWidth", &ButtonRow::_buttonWidth)
      .Explain("each button's width", "pixels of the 540 x 960 reference screen");
  t.Field("_gap", &ButtonRow::_gap)
      .Explain("the space between two buttons", "pixels of the 540 x 960 reference screen");
  t.Operation("Layout", &ButtonRow::Layout);
}

void ButtonRow::OnEnabled() {
  Layout();
}

void ButtonRow::Layout() {
  std::vector<platform::UIRect*, platform::PoolAllocator<platform::UIRect*>> shown;
  shown.reserve(_buttons.size());
  for (const auto& button : _buttons)
    if (button->Object().IsActiveSelf()) shown.push_back(button.Get());
  CentreInRow(shown, _buttonWidth, _gap);
}
