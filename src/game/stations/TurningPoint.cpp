/*
 * Drives the turning from one endless routine, started on the first frame, which advances a timer
 * and sets the rotation from the curve. Stop runs a second routine that only raises and clears a
 * flag the first one reads. The timer therefore holds its value through a pause, and the turn
 * resumes at the angle where it halted.
 */
#include "game/stations/TurningPoint.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/Saturate.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"

TF_REGISTER_COMPONENT(TurningPoint);

void TurningPoint::Describe(platform::TypeBuilder<TurningPoint>& t) {
  t.Field("_spinningCurve", &TurningPoint::_spinningCurve)
      .Explain("the base's angle in degrees against the normalised time of one turn, 0 to 1");
  t.Field("_turningObject", &TurningPoint::_turningObject).Explain("the object that is turned");
  t.Field("_fullCircleTime", &TurningPoint::_fullCircleTime)
      .Explain("the time of one turn, above 0", "s");
  t.Field("_stopTime", &TurningPoint::_stopTime)
      .Explain("how long each tap pauses the turning", "s");
  t.Field("_angle", &TurningPoint::_angle)
      .Explain("the angle between two neighbouring holes", "degrees");
  // AngleInDegrees divides by this time, so zero must be caught when the data loads.
  t.Check(+[](const TurningPoint& self, platform::LoadContext& ctx) {
    Quorvel::ReferenceSystem::RequireTimeAboveZero(self._fullCircleTime, "_fullCircleTime",
                                                   "the time of one turn", ctx);
  });
  t.Operation("Stop", &TurningPoint::Stop);
  t.Operation("PrintRotation", &TurningPoint::PrintRotation);
}

float TurningPoint::AngleInDegrees() const {
  // One second into a four-second turn reads the curve at 0.25. The timer wraps a frame late, so
  // the argument can slightly exceed 1.
  return _spinningCurve.Evaluate(_timer / _fullCircleTime->Value());
}

void TurningPoint::OnFirstFrame() {
  StartRoutine(Turn());
}

platform::Routine TurningPoint::Turn() {
  _timer = 0;
  for (;;) {
    if (!_stopped) {
      // A new turn starts from the curve's beginning; time past the end is dropped.
      if (_timer >= _fullCircleTime->Value()) _timer = 0;
      _timer += GetEngine().DeltaTime();
      _turningObject->SetRotation(
          platform::Quaternion::AngleAxis(AngleInDegrees(), platform::Vector3::Up()));
    }
    // Waiting stands outside the condition: a paused turn must still yield each frame, or this
    // loop would never return.
    co_await platform::NextFrame{};
  }
}

void TurningPoint::Stop() {
  StartRoutine(StopFor());
}

platform::Routine TurningPoint::StopFor() {
  _stopped = true;
  // Overlapping stops each clear the flag; the first to end resumes the turning.
  co_await platform::WaitSeconds{_stopTime->Value()};
  _stopped = false;
}

void TurningPoint::PrintRotation() {
  using platform::Trace;
  const float y = _turningObject->EulerAngles().y;
  platform::Log::Info(Trace::Format(y));
  platform::Log::Info(Trace::Format(static_cast<float>(platform::SaturatingInt(y)) / _angle));
  // At 100 degrees with holes 45 apart this gives 10 - 45 = -35, the way left to the next hole as
  // a negative number.
  platform::Log::Info(Trace::Format(std::fmod(y, _angle) - _angle));
  platform::Log::Info("_");
}
