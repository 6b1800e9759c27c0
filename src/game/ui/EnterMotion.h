#pragma once

#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"

// Brings a UI element in each time it is shown: it grows from `_fromScale` to full size and, with
// `_fade`, its canvas group from clear to opaque, over `_time` seconds of game time; a screen
// that arrives reads as arriving, not as a cut.
class EnterMotion : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<EnterMotion>& t);

 protected:
  void OnEnabled() override;

 private:
  float _fromScale = 1;
  bool _fade = false;
  float _time = 0.3f;
  platform::TweenHandle _grow;
  platform::TweenHandle _fadeIn;
};
