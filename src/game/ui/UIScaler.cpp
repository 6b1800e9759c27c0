/*
 * Swings the element's scale to `_scale` and back, one ping-pong tween at a time. Popup starts it,
 * and OnFirstFrame calls Popup for an element that should swing from the start.
 */
#include "game/ui/UIScaler.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(UIScaler);

void UIScaler::Describe(platform::TypeBuilder<UIScaler>& t) {
  t.Field("_scale", &UIScaler::_scale)
      .Explain("the local scale a swing reaches before it comes back", "times full size");
  t.Field("_time", &UIScaler::_time).Explain("the duration of one leg of a swing", "s");
  t.Field("_onStart", &UIScaler::_onStart).Explain("swing endlessly from the first frame");
  t.Operation("Popup", &UIScaler::Popup);
}

void UIScaler::OnFirstFrame() {
  if (_onStart) Popup(-1);
}

void UIScaler::Popup(int loops) {
  if (_animation.IsAlive()) return;
  platform::Handle<UIScaler> self(this);
  // A cycle is there and back: two legs of the ping-pong. Past what the legs' int can count,
  // the most whole cycles it can.
  constexpr int kMostLegs = std::numeric_limits<int>::max() - 1;
  // Two cycles become 4 legs, and any negative count becomes endless. `kMostLegs` is even, so a
  // clamped count still ends on a whole cycle.
  const int legs = loops < 0 ? -1 : (loops > kMostLegs / 2 ? kMostLegs : 2 * loops);
  _animation = GetEngine()
                   .Tweens()
                   .Scale(GetTransform(), {_scale, _scale, _scale}, _time)
                   .SetEase(platform::Ease::InOutSine)
                   .SetPingPong(legs)
                   .OnComplete([self] {
                     // The callback holds a handle instead of `this`, so nothing is written to a
                     // scaler that has gone.
                     if (UIScaler* scaler = self.Get()) scaler->_animation = {};
                   });
}
