/*
 * Runs its wired calls the moment a finger touches the element; lifting the finger does nothing.
 */
#include "game/ui/PointerDownButton.h"

TF_REGISTER_COMPONENT(PointerDownButton);

void PointerDownButton::Describe(platform::TypeBuilder<PointerDownButton>& t) {
  t.Field("_onPointerDown", &PointerDownButton::_onPointerDown)
      .Explain("the calls run when a finger touches the element (no payload)");
}

// The event is dropped because the response takes no payload.
void PointerDownButton::OnPointerDown(const platform::PointerEvent& /*event*/) {
  _onPointerDown.Invoke();
}

void PointerDownButton::OnPointerUp(const platform::PointerEvent& /*event*/) {}
