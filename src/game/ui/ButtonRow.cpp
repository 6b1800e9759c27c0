/*
 * Gathers the buttons whose own active flag is set and hands them to CentreInRow, on enabling and
 * again whenever the Layout operation is called. Nothing here watches the buttons, so a change of
 * visibility takes effect only at the next Layout. The load-time check guards the one assumption
 * of the maths, a common parent.
 */
#include "game/ui/ButtonRow.h"

#include <vector>

#include "game/ui/RowLayout.h"
#include "platform/base/BlockPool.h"
#include "platform/data/LoadContext.h"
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
  t.CheckAgainstScene(&ButtonRow::CheckOneParent);
}

void ButtonRow::CheckOneParent(const ButtonRow& self, platform::LoadContext& ctx) {
  // The first button found with a parent sets the one the others are compared with; unset entries
  // are skipped.
  const platform::SceneObject* parent = nullptr;
  for (std::size_t i = 0; i < self._buttons.size(); ++i) {
    const platform::UIRect* button = self._buttons[i].Get();
    if (!button) continue;
    const platform::SceneObject* own = button->Object().Parent();
    if (!parent) parent = own;
    if (own == parent) continue;
    auto list = ctx.Enter("_buttons");
    auto entry = ctx.Enter(i);
    ctx.Fail("the button '" + button->Object().Path() + "' is not a sibling of '" +
             self._buttons[0]->Object().Path() + "': a row is laid out in one parent's rectangle");
  }
}

void ButtonRow::OnEnabled() {
  Layout();
}

void ButtonRow::Layout() {
  std::vector<platform::UIRect*, platform::PoolAllocator<platform::UIRect*>> shown;
  shown.reserve(_buttons.size());
  // With the default sizes two shown buttons span 190 + 20 + 190 = 400 pixels, and one alone spans
  // 190.
  for (const auto& button : _buttons)
    if (button->Object().IsActiveSelf()) shown.push_back(button.Get());
  CentreInRow(shown, _buttonWidth, _gap);
}
