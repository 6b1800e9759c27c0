#pragma once

#include "events/BoolEvent.h"
#include "events/FloatEvent.h"
#include "events/VoidEvent.h"
#include "game/line/FactoryPart.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"
#include "platform/time/AnimationCurve.h"
#include "references/Variable.h"

namespace platform {
class RigidBody;
}

// The press station: a holder brings the current ball under the press head, the head goes down
// only while the player holds, and a scoop pushes the pressed ball out. Touches arrive through
// TakeInput and the ball through SetBall; progress goes out on channels.
class Press : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Press>& t);
  // A data error for a ball the scene hands to SetBall without the body and box the press
  // carries and presses.
  static void CheckBalls(const Press& self, platform::LoadContext& ctx);

  void Enable();
  void TakeInput(bool take);
  void SetBall(platform::Handle<FactoryPart> ball);

 protected:
  void OnFirstFrame() override;

 private:
  platform::Routine Cycle();
  platform::Routine MoveBall();
  platform::Routine MoveHolderBack();
  platform::Routine WaitForInput();
  platform::Routine MovePressDown();
  platform::Routine MovePressUp();
  platform::Routine MoveScoop();
  platform::RigidBody& BallBody() const;
  float DeltaTime() const;

  using FloatVariable = Quorvel::ReferenceSystem::FloatVariable;
  platform::Handle<platform::Transform> _holder;
  platform::Handle<platform::Transform> _press;
  platform::Handle<platform::Transform> _scoop;
  platform::AnimationCurve _holderMovement;
  platform::AnimationCurve _pressMovement;
  platform::AnimationCurve _scoopMovement;
  platform::AnimationCurve _scoopBack;
  platform::AnimationCurve _ballPressMovement;
  platform::AnimationCurve _ballHolderMovement;
  platform::AnimationCurve _ballColliderHeight;
  platform::Handle<FloatVariable> _holderMoveTime;
  platform::Handle<FloatVariable> _pressMoveDownTime;
  platform::Handle<FloatVariable> _pressMoveUpTime;
  platform::Handle<FloatVariable> _waitForInputTime;
  platform::Handle<FloatVariable> _scoopMoveTime;
  platform::Handle<Quorvel::Event::VoidEvent> _onCurrentBallRequested;
  platform::Handle<Quorvel::Event::VoidEvent> _onScoopStarted;
  platform::Handle<Quorvel::Event::VoidEvent> _onBallFinished;
  platform::Handle<BoolEvent> _onBallPressed;
  platform::Handle<FloatEvent> _onBallPressProgressChanged;
  // Raised when a ball leaves unpressed, so it can be judged a miss; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onBallSkipped;
  // Raised for a touch the station cannot take yet; unset: nothing is raised.
  platform::Handle<Quorvel::Event::VoidEvent> _onNotReady;

  bool _inputPressed = false;
  bool _waitingForInput = false;
  platform::Handle<FactoryPart> _curBall;
  bool _holderInPlace = true;
  bool _enabled = false;
};
