#pragma once

#include "events/BehaviourEvent.h"
#include "game/line/IResettable.h"
#include "game/line/ISettable.h"
#include "platform/base/Math.h"
#include "platform/object/Component.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

// The ring on a factory part of the drill line. Only the ring of the current part obeys:
// it turns and sinks along two curves of normalised time until the screw ends.
class Circle : public platform::Component, public IResettable, public ISettable {
 public:
  static void Describe(platform::TypeBuilder<Circle>& t);

  float Timer() const { return _timer; }

  void StartSpinningAndGoingDown(float maxDuration);
  void StopSpinning(float timer);
  void SetIdealPosition();
  void Reset() override;
  void Set(int index) override;

 private:
  bool IsCurrent() const;
  platform::Routine SpinAndGoDown(float maxDuration);
  platform::Routine MoveToIdealPosition(platform::Vector3 origPos, platform::Quaternion origRot,
                                        platform::Vector3 targetPos,
                                        platform::Quaternion targetRot);

  platform::Handle<platform::Transform> _spinningPart;
  platform::AnimationCurve _spinRotation;
  platform::AnimationCurve _spinHeight;
  platform::Handle<BehaviourEvent> _onSpinEnded;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _curPart;
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _circleHeight;
  bool _stopped = false;
  float _timer = 0;
  float _index = -1;
};
