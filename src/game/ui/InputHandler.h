#pragma once

#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "platform/ui/Pointer.h"

// The hold-and-release source: a touch on its element raises the start channel, lifting that
// finger raises the stop channel. Nothing is paired or counted.
class InputHandler : public platform::Component, public platform::IPointerHandler {
 public:
  static void Describe(platform::TypeBuilder<InputHandler>& t);
  void OnPointerDown(const platform::PointerEvent& event) override;
  void OnPointerUp(const platform::PointerEvent& event) override;

 private:
  platform::Handle<Quorvel::Event::VoidEvent> _onSpinStart;
  platform::Handle<Quorvel::Event::VoidEvent> _onSpinStop;
};
