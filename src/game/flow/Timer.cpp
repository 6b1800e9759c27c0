/*
 * Adds each frame's delta time to a shared float variable.
 */
#include "game/flow/Timer.h"

#include "platform/core/Engine.h"

TF_REGISTER_COMPONENT(Timer);

void Timer::Describe(platform::TypeBuilder<Timer>& t) {
  t.Field("_timer", &Timer::_timer)
      .Explain("the variable that counts game time every frame; set to 0 when the timer goes", "s");
}

void Timer::OnFrame() {
  _timer->SetValue(_timer->Value() + GetEngine().DeltaTime());
}

void Timer::OnDestroy() {
  // The variable is shared, so without this the next Timer would count on from the old total.
  _timer->SetValue(0);
}
