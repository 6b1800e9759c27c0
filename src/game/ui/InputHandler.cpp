/*
 * Forwards pointer down and pointer up straight to two channels, ignoring the event's details and
 * keeping no state, so listeners must cope with repeated touches themselves.
 */
#include "game/ui/InputHandler.h"

TF_REGISTER_COMPONENT(InputHandler);

void InputHandler::Describe(platform::TypeBuilder<InputHandler>& t) {
  t.Field("_onSpinStart", &InputHandler::_onSpinStart)
      .Explain("raised when a finger touches the element");
  t.Field("_onSpinStop", &InputHandler::_onSpinStop).Explain("raised when that finger is lifted");
}

void InputHandler::OnPointerDown(const platform::PointerEvent& /*event*/) {
  _onSpinStart->Raise();
}

void InputHandler::OnPointerUp(const platform::PointerEvent& /*event*/) {
  _onSpinStop->Raise();
}
