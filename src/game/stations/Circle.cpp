/*
 * Drives the ring of a drill-line part with two routines: one turns and lowers the spinning part
 * along the curves until time runs out or a stop is asked for, the other glides the ring to its
 * ideal pose. Commands reach the rings of several parts, so each compares its index with the
 * shared current-part value and ignores what is not meant for it. Set must have given the index
 * before that works.
 */
#include "game/stations/Circle.h"

#include "platform/core/Engine.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(Circle);

void Circle::Describe(platform::TypeBuilder<Circle>& t) {
  t.Field("_spinningPart", &Circle::_spinningPart).Explain("the object the curves turn and lower");
  // SetIdealPosition goes to the second key of each.
  t.Field("_spinRotation", &Circle::_spinRotation, platform::MinKeys{2})
      .Explain(
          "the degrees the spinning part turns each frame against the normalised screw time; "
          "SetIdealPosition goes to its second key");
  t.Field("_spinHeight", &Circle::_spinHeight, platform::MinKeys{2})
      .Explain(
          "the spinning part's world height in metres against the normalised screw time; "
          "SetIdealPosition goes to its second key");
  t.Field("_onSpinEnded", &Circle::_onSpinEnded)
      .Explain("raised with the circle when its spin ends");
  t.Field("_curPart", &Circle::_curPart)
      .Explain("the index of the part at the station; only that part's circle obeys");
  t.Field("_circleHeight", &Circle::_circleHeight)
      .Explain("the local height Reset puts the circle back at", "metres");
  t.Operation("StartSpinningAndGoingDown", &Circle::StartSpinningAndGoingDown);
  t.Operation("StopSpinning", &Circle::StopSpinning);
  t.Operation("SetIdealPosition", &Circle::SetIdealPosition);
  t.Operation("Reset", &Circle::Reset);
  t.Operation("Set", &Circle::Set);
}

bool Circle::IsCurrent() const {
  return _curPart->Value() == _index;
}

void Circle::StartSpinningAndGoingDown(float maxDuration) {
  if (!IsCurrent()) return;
  // Clears the stop left by the previous spin; otherwise the new loop would end before its first
  // step.
  _stopped = false;
  StartRoutine(SpinAndGoDown(maxDuration));
}

void Circle::StopSpinning(float /*timer*/) {
  // Only a flag: the running spin sees it when it next resumes, and the end event comes from that
  // routine.
  if (IsCurrent()) _stopped = true;
}

platform::Routine Circle::SpinAndGoDown(float maxDuration) {
  _timer = 0;
  // A duration of 0 or less skips the loop, so the division below never sees 0, yet the end event
  // is still raised.
  while (_timer < maxDuration && !_stopped) {
    // One second into a spin of 4 s gives 0.25.
    const float t = _timer / maxDuration;
    // This is a world position: x and z are forced to 0 and only the height follows the curve.
    _spinningPart->SetPosition({0, _spinHeight.Evaluate(t), 0});
    // A turn per frame, not per second: the spin follows the frame rate.
    _spinningPart->TurnAboutUp(_spinRotation.Evaluate(t));
    co_await platform::NextFrame{};
    _timer += GetEngine().DeltaTime();
  }
  // Reached both when time runs out and after a stop; Timer() still holds how long the spin
  // lasted.
  _onSpinEnded->Raise(platform::Handle<platform::Component>(this));
}

void Circle::SetIdealPosition() {
  if (!IsCurrent()) return;
  const platform::Transform& self = GetTransform();
  // Reading the second keys first: a curve without them fails before anything moves.
  const platform::Vector3 targetPos{0, _spinHeight[1].value, 0};
  const platform::Quaternion targetRot =
      platform::Quaternion::AngleAxis(_spinRotation[1].value, platform::Vector3::Up());
  StartRoutine(MoveToIdealPosition(self.Position(), self.Rotation(), targetPos, targetRot));
}

platform::Routine Circle::MoveToIdealPosition(platform::Vector3 origPos,
                                              platform::Quaternion origRot,
                                              platform::Vector3 targetPos,
                                              platform::Quaternion targetRot) {
  // With frames of 0.04 s the fractions are 0.4, 0.8 and then 1, since 0.12 / 0.1 is clamped. One
  // frame of 0.1 s or more lands on the target at once.
  constexpr float time = 0.1f;
  float timer = 0;
  do {
    timer += GetEngine().DeltaTime();
    const float fraction = platform::math::Clamp01(timer / time);
    platform::Transform& self = GetTransform();
    // At the end the target itself: interpolation at 1 can miss it by a rounding step.
    self.SetPosition(fraction < 1 ? platform::Vector3::Lerp(origPos, targetPos, fraction)
                                  : targetPos);
    self.SetRotation(fraction < 1 ? platform::Quaternion::Slerp(origRot, targetRot, fraction)
                                  : targetRot);
    co_await platform::NextFrame{};
  } while (timer < time);
}

void Circle::Reset() {
  // Not limited to the current part, unlike the spin commands, because a part resets its ring
  // whatever the station holds. Local x and z become 0.
  GetTransform().SetLocalPosition(platform::Vector3::Up() * _circleHeight->Value());
}

void Circle::Set(int index) {
  _index = static_cast<float>(index);
}
