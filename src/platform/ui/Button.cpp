#include "platform/ui/Button.h"

#include "platform/data/TypeBuilder.h"

namespace platform {

TF_REGISTER_COMPONENT(Button);

void Button::Describe(TypeBuilder<Button>& t) {
  t.Field("onClick", &Button::onClick_)
      .Explain("the calls run when a pointer goes down and comes up on the element (no payload)");
  t.Operation("Click", &Button::Click);
}

void Button::OnPointerDown(const PointerEvent& event) {
  downPointer_ = event.pointer;
}

void Button::OnPointerUp(const PointerEvent& event) {
  // Pointer ups reach the element that took the down, wherever the finger is now.
  if (downPointer_ != event.pointer) return;
  downPointer_ = -1;
  Click();
}

void Button::Click() {
  onClick_.Invoke();
}

}  // namespace platform
