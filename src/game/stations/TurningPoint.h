#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

// Turns an object about the world up axis one turn after another, following a curve, and
// pauses for a moment on every Stop. The cylinder spawner reads its angle on a tap.
class TurningPoint : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<TurningPoint>& t);

  // The curve's angle at the time into the current turn; only the turning routine moves it.
  float AngleInDegrees() const;
  // The step between two neighbouring holes.
  float Angle() const { return _angle; }

  void Stop();
  void PrintRotation();

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine Turn();
  platform::Routine StopFor();

  platform::AnimationCurve _spinningCurve;
  platform::Handle<platform::Transform> _turningObject;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _fullCircleTime;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _stopTime;
  float _angle = 45;
  float _timer = 0;
  bool _stopped = false;
};
