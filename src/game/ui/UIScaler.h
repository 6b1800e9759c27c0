#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/time/Tween.h"

// A pop of a UI element: its scale swings to _scale and back, a given number of times.
class UIScaler : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<UIScaler>& t);
  // Starts `loops` there-and-back cycles (-1: endless) unless a pop is running.
  void Popup(int loops);
  bool IsPopping() const { return _animation.IsAlive(); }

 protected:
  void OnFirstFrame() override;

 private:
  float _scale = 0.5f;
  float _time = 1;
  bool _onStart = false;
  platform::TweenHandle _animation;
};
