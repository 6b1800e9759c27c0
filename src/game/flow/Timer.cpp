/*
 * Adds each frame's time to a shared variable and zeroes it on destruction, so the next timer
 * starts afresh.
 */
#include "game/flow/Timer.h"

#include "platform/core/Engine.h"

TF_REGISTER_COMPONENT(Timer);

void Timer::Describe(platform::TypeBuilder<Timer>& t) {
  t.Field("_timer", &Timer::_timer);
}

void Timer::OnFrame() {
  _timer->SetValue(_timer->Value() + GetEngine().DeltaTime());
}

void Timer::OnDestroy() {
  _timer->SetValue(0);
}
