#pragma once

#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "platform/ui/CanvasGroup.h"

// Fades an overlay: the first FadeOut clears it, every later fade covers and clears it.
class Fader : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Fader>& t);
  void FadeOut();
  void FadeInOut();

 protected:
  void OnCreate() override;

 private:
  float _alphaFadeTime = 1;
  platform::Handle<Quorvel::Event::VoidEvent> _onFadeDone;
  platform::Handle<platform::CanvasGroup> _canvasGroup;
  bool _firstFade = true;
};
