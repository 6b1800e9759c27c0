#pragma once

#include "events/Responses.h"
#include "platform/object/Component.h"
#include "platform/ui/Pointer.h"

// A button that acts when the finger touches it, not when it lifts.
class PointerDownButton : public platform::Component, public platform::IPointerHandler {
 public:
  static void Describe(platform::TypeBuilder<PointerDownButton>& t);
  void OnPointerDown(const platform::PointerEvent& event) override;
  void OnPointerUp(const platform::PointerEvent& event) override;

 private:
  Quorvel::Event::VoidResponse _onPointerDown;
};
