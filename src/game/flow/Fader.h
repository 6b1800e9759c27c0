#pragma once

#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"
#include "platform/ui/CanvasGroup.h"

// Fades an overlay: the first FadeOut clears it, every later fade covers and clears it.
// Cover and Uncover split a fade in two, so a level swap can happen while the overlay is
// opaque and the new level shows only once it is in.
class Fader : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Fader>& t);
  void FadeOut();
  void FadeInOut();
  // From the present opacity to opaque; raises _onFadeDone there.
  void Cover();
  // From the present opacity to clear; raises nothing.
  void Uncover();

 protected:
  void OnCreate() override;

 private:
  float _alphaFadeTime = 1;
  platform::Handle<Quorvel::Event::VoidEvent> _onFadeDone;
  platform::Handle<platform::CanvasGroup> _canvasGroup;
  bool _firstFade = true;
  platform::TweenHandle _legTween;
};
