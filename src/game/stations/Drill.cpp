/*
 * Runs the drill as two coroutines that meet through flags. Cycle owns the repeating pass of rest,
 * descent, wait and rise, while StartSpinning launches Screw beside it, and Cycle goes on once
 * both _waitingForInput and _spinning are clear. Until the opening screw is over _start is set:
 * Cycle stays parked, and Screw itself launches GoUp, whose end clears _start. _cantSpin closes
 * the drill to presses during the rest, the descent and a screw already under way.
 */
#include "game/stations/Drill.h"

#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(Drill);

void Drill::Describe(platform::TypeBuilder<Drill>& t) {
  t.Field("_idleTime", &Drill::_idleTime).Explain("the rest before each descent", "s");
  t.Field("_moveDownTime", &Drill::_moveDownTime).Explain("the descent into the ring", "s");
  t.Field("_moveUpTime", &Drill::_moveUpTime).Explain("the rise after a screw", "s");
  t.Field("_spinnerSpeed", &Drill::_spinnerSpeed)
      .Explain("the spinner's turn while screwing", "degrees a second");
  t.Field("_spinMaxTime", &Drill::_spinMaxTime)
      .Explain("the longest screw; a hold that lasts it ends there", "s");
  t.Field("_startHeight", &Drill::_startHeight).Explain("the drill's resting height", "metres");
  t.Field("_enterHeight", &Drill::_enterHeight)
      .Explain("the height at which it has entered the ring", "metres");
  t.Field("_drillPart", &Drill::_drillPart).Explain("the object that moves up and down");
  t.Field("_spinner", &Drill::_spinner).Explain("the object that turns while screwing");
  t.Field("_movementCurve", &Drill::_movementCurve)
      .Explain("the drill's height against the normalised screw time");
  t.Field("_onScrewStart", &Drill::_onScrewStart)
      .Explain("raised with _spinMaxTime when a screw starts inside the ring", "s");
  t.Field("_onScrewEnd", &Drill::_onScrewEnd)
      .Explain("raised with the time held inside the ring when a screw ends, else 0", "s");
  t.Field("_onDrillUp", &Drill::_onDrillUp).Explain("raised when the drill is back up");
  t.Field("_onCircleHasEntered", &Drill::_onCircleHasEntered)
      .Explain("raised when the descent reaches the ring");
  t.Field("_onNotReady", &Drill::_onNotReady)
      .Explain("raised for a press the drill ignores while it cannot screw; unset: not raised");
  t.Operation("Enable", &Drill::Enable);
  t.Operation("StartSpinning", &Drill::StartSpinning);
  t.Operation("StopSpinning", &Drill::StopSpinning);
}

void Drill::Enable() {
  // Each call flips the flag, so a second call switches the drill off. Cycle tests it between
  // passes, so a pass under way still finishes with its rise.
  _enabled = !_enabled;
}

void Drill::StartSpinning() {
  if (_spinning) return;
  if (_cantSpin) {
    // Still ignored, but said: a player holding early gets an answer.
    Quorvel::Event::RaiseIfSet(_onNotReady);
    return;
  }
  // The opening screw counts as in the ring wherever the drill stands.
  if (_start) _onCircleEntered = true;
  // Both flags change in the same call: were _spinning set a frame later, Cycle would find neither
  // set and start the rise under the screw.
  _waitingForInput = false;
  _spinning = true;
  _inputPressed = true;
  StartRoutine(Screw());
}

void Drill::StopSpinning() {
  _spinning = false;
}

void Drill::OnFirstFrame() {
  StartRoutine(Cycle());
}

void Drill::SetHeight(float height) {
  _drillPart->SetPosition({0, height, 0});
}

platform::Routine Drill::Cycle() {
  // The opening screw and its ascent come first, whenever the player takes them.
  auto ready = [this] { return _enabled && !_start; };
  co_await platform::WaitUntil{ready};
  while (_enabled) {
    co_await StayIdle();
    co_await GoDown();
    while (_waitingForInput || _spinning) co_await platform::NextFrame{};
    co_await GoUp();
  }
}

platform::Routine Drill::StayIdle() {
  _waitingForInput = true;
  _cantSpin = true;
  co_await platform::WaitSeconds{_idleTime->Value()};
}

platform::Routine Drill::GoDown() {
  float timer = 0;
  // Height follows elapsed time: with a descent of 1 s from 2 to 1.5, 0.5 s gives 1.75. A time of
  // 0 skips the loop and with it the division.
  while (timer < _moveDownTime->Value()) {
    SetHeight(platform::math::Lerp(_startHeight, _enterHeight, timer / _moveDownTime->Value()));
    co_await platform::NextFrame{};
    timer += GetEngine().DeltaTime();
  }
  _onCircleHasEntered->Raise();
  _onCircleEntered = true;
  _cantSpin = false;
}

platform::Routine Drill::Screw() {
  if (_onCircleEntered) _onScrewStart->Raise(_spinMaxTime->Value());
  float timer = 0;
  // Blocks a release and new press within one frame, which would otherwise start a second Screw
  // before this one has noticed the release.
  _cantSpin = true;
  while (timer < _spinMaxTime->Value()) {
    if (!_spinning) {
      // Released: the time counts only inside the ring.
      _onScrewEnd->Raise(_onCircleEntered ? timer : 0.0f);
      _onCircleEntered = false;
      if (_start) StartRoutine(GoUp());
      co_return;
    }
    if (_onCircleEntered) SetHeight(_movementCurve.Evaluate(timer / _spinMaxTime->Value()));
    _spinner->TurnAboutUp(_spinnerSpeed->Value() * GetEngine().DeltaTime());
    co_await platform::NextFrame{};
    timer += GetEngine().DeltaTime();
  }
  _onScrewEnd->Raise(timer);
  // The player may still be holding, so the flag is cleared here; otherwise Cycle would wait for
  // the release before raising the drill.
  _spinning = false;
  _onCircleEntered = false;
  // Later passes leave the rise to Cycle; launching it here as well would have two routines moving
  // the drill.
  if (_start) StartRoutine(GoUp());
}

platform::Routine Drill::GoUp() {
  _inputPressed = false;
  float timer = 0;
  // A release can come at any height, so the rise starts from where the drill stands, not from
  // _enterHeight.
  const float startPosition = _drillPart->Position().y;
  while (timer < _moveUpTime->Value()) {
    SetHeight(platform::math::Lerp(startPosition, _startHeight, timer / _moveUpTime->Value()));
    co_await platform::NextFrame{};
    timer += GetEngine().DeltaTime();
  }
  SetHeight(_startHeight);
  // The cycle takes over from the opening only at its next check, a frame later; until its
  // rest begins, presses stay ignored as they are in the rest itself.
  _cantSpin = _start && _enabled;
  _onDrillUp->Raise();
  _start = false;
}
