#pragma once

#include "events/FloatEvent.h"
#include "events/VoidEvent.h"
#include "platform/object/Component.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

// The hold-and-release station: a drill that rests, comes down into the ring of the current
// part, screws while the player holds and rises when the player lets go. The first screw of a
// level is taken at once, wherever the drill stands.
class Drill : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Drill>& t);

  void Enable();
  void StartSpinning();
  void StopSpinning();

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine Cycle();
  platform::Routine StayIdle();
  platform::Routine GoDown();
  platform::Routine Screw();
  platform::Routine GoUp();
  void SetHeight(float height);

  using FloatVariable = Quorvel::ReferenceSystem::FloatVariable;
  platform::Handle<FloatVariable> _idleTime;
  platform::Handle<FloatVariable> _moveDownTime;
  platform::Handle<FloatVariable> _moveUpTime;
  platform::Handle<FloatVariable> _spinnerSpeed;
  platform::Handle<FloatVariable> _spinMaxTime;
  float _startHeight = 2;
  float _enterHeight = 1.5f;
  platform::Handle<platform::Transform> _drillPart;
  platform::Handle<platform::Transform> _spinner;
  platform::AnimationCurve _movementCurve;
  platform::Handle<FloatEvent> _onScrewStart;
  platform::Handle<FloatEvent> _onScrewEnd;
  platform::Handle<Quorvel::Event::VoidEvent> _onDrillUp;
  platform::Handle<Quorvel::Event::VoidEvent> _onCircleHasEntered;
  // Raised for a press the drill cannot take yet; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onNotReady;

  bool _spinning = false;
  bool _onCircleEntered = false;
  bool _waitingForInput = true;
  bool _cantSpin = false;
  bool _enabled = false;
  bool _inputPressed = false;
  bool _start = true;
};
