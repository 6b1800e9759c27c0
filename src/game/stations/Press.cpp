/*
 * Works one ball at a time in a single coroutine, Cycle: ask for a ball and carry it in, wait for
 * a touch, press while the touch is held, raise the head, then run the scoop. Calls from outside
 * reach these steps through state they poll: SetBall fills _curBall and TakeInput sets
 * _inputPressed. The holder's return is the one step run alongside the others, and _holderInPlace
 * keeps the next carry from starting before it ends. CheckBalls searches the scene for balls that
 * lack the components these steps rely on.
 */
#include "game/stations/Press.h"

#include <variant>
#include <vector>

#include "game/line/FactoryPartListener.h"
#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/data/LoadContext.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

TF_REGISTER_COMPONENT(Press);

using platform::NextFrame;
using platform::Vector3;
using platform::WaitUntil;

void Press::Describe(platform::TypeBuilder<Press>& t) {
  t.Field("_holder", &Press::_holder).Explain("the holder that carries the ball in");
  t.Field("_press", &Press::_press).Explain("the press head");
  t.Field("_scoop", &Press::_scoop).Explain("the scoop that clears the pressed ball");
  // Each cycle sets these to a key directly: the second, or the third of _ballPressMovement.
  t.Field("_holderMovement", &Press::_holderMovement, platform::MinKeys{2})
      .Explain(
          "the holder's local z in metres against the normalised carry time; it ends at the "
          "second key");
  t.Field("_pressMovement", &Press::_pressMovement, platform::MinKeys{2})
      .Explain(
          "the head's local height in metres against the normalised press time; the first "
          "key is its top, the second its bottom");
  t.Field("_scoopMovement", &Press::_scoopMovement, platform::MinKeys{2})
      .Explain(
          "the scoop's local x in metres against the normalised time of its push; it ends "
          "at the second key");
  t.Field("_scoopBack", &Press::_scoopBack, platform::MinKeys{2})
      .Explain(
          "the scoop's local x in metres against the normalised time of its return; it ends "
          "at the second key");
  t.Field("_ballPressMovement", &Press::_ballPressMovement, platform::MinKeys{3})
      .Explain(
          "the ball's local height in metres against the normalised press time; a full press "
          "ends at the third key");
  t.Field("_ballHolderMovement", &Press::_ballHolderMovement, platform::MinKeys{2})
      .Explain(
          "the ball's local z in metres against the normalised carry time; it ends at the "
          "second key");
  t.Field("_ballColliderHeight", &Press::_ballColliderHeight, platform::MinKeys{2})
      .Explain(
          "the height in metres of the ball's box against the normalised press time; a full "
          "press ends at the second key");
  t.Field("_holderMoveTime", &Press::_holderMoveTime)
      .Explain("the duration of the holder's carry, and of its way back", "s");
  t.Field("_pressMoveDownTime", &Press::_pressMoveDownTime)
      .Explain("the time held that presses a ball fully", "s");
  t.Field("_pressMoveUpTime", &Press::_pressMoveUpTime)
      .Explain("the duration of the head's rise", "s");
  t.Field("_waitForInputTime", &Press::_waitForInputTime)
      .Explain("how long a ball waits for a hold", "s");
  t.Field("_scoopMoveTime", &Press::_scoopMoveTime)
      .Explain("the duration of the scoop's push, and of its return", "s");
  t.Field("_onCurrentBallRequested", &Press::_onCurrentBallRequested)
      .Explain("raised at the start of a cycle to ask for the current ball");
  t.Field("_onScoopStarted", &Press::_onScoopStarted).Explain("raised when the scoop starts");
  t.Field("_onBallFinished", &Press::_onBallFinished)
      .Explain("raised when a ball's press is over, pressed fully or not");
  t.Field("_onBallPressed", &Press::_onBallPressed)
      .Explain("raised with true when a hold starts, false when it is let go or the press is full");
  t.Field("_onBallPressProgressChanged", &Press::_onBallPressProgressChanged)
      .Explain("raised every frame held with the share of the press done", "0..1 fraction");
  t.Field("_onBallSkipped", &Press::_onBallSkipped)
      .Explain("raised when a ball's wait ends untouched; unset: not raised");
  t.Field("_onNotReady", &Press::_onNotReady)
      .Explain(
          "raised for a touch the press ignores while it does not wait for one; unset: not "
          "raised");
  t.Operation("Enable", &Press::Enable);
  t.Operation("TakeInput", &Press::TakeInput);
  t.Operation("SetBall", &Press::SetBall);
  t.CheckAgainstScene(&Press::CheckBalls);
}

namespace {
// What the press needs of the object of a ball it is handed; nullptr when it has it all.
const char* MissingForPress(const platform::SceneObject& ball) {
  if (!ball.GetComponent<platform::RigidBody>()) return "RigidBody";
  if (!ball.GetComponent<platform::BoxCollider>()) return "BoxCollider";
  return nullptr;
}
}  // namespace

// Looks ahead for what BallBody and MovePressDown would otherwise throw on in play.
// MissingForPress stops at the first gap, so a ball with neither component is reported for its
// RigidBody alone.
void Press::CheckBalls(const Press& self, platform::LoadContext& ctx) {
  // The balls are the parts a call hands to this press's SetBall: its fixed argument, or the
  // parts that publish themselves on a channel whose listener makes the call.
  const platform::Tracked* press = &self;
  const auto& roots = self.Object().GetScene().Roots();
  for (const auto& root : roots) {
    for (const FactoryPartListener* listener :
         root->GetComponentsInChildren<FactoryPartListener>(true)) {
      for (const auto& call : listener->Responses().Calls()) {
        // Comparing the target's address leaves out calls aimed at another press in the same
        // scene.
        if (call.target.Get() != press || !call.operation || call.operation->name != "SetBall")
          continue;
        std::vector<const FactoryPart*> balls;
        // A fixed argument decides alone: if it is no FactoryPart the list stays empty, and the
        // channel is not consulted.
        if (call.hasArg) {
          if (const auto* handed = std::get_if<platform::Handle<platform::Tracked>>(&call.arg))
            if (const auto* part = dynamic_cast<const FactoryPart*>(handed->Get()))
              balls.push_back(part);
        } else if (const FactoryPartEvent* channel = listener->GameEvent()) {
          for (const auto& other : roots)
            for (const FactoryPart* part : other->GetComponentsInChildren<FactoryPart>(true))
              if (part->PublishChannel() == channel) balls.push_back(part);
        }
        for (const FactoryPart* ball : balls) {
          const char* missing = MissingForPress(ball->Object());
          if (!missing) continue;
          ctx.Fail("the ball '" + ball->Object().Path() + "', which " + listener->Label() +
                   " hands to SetBall, has no " + missing +
                   ": the press carries the ball's body and presses its box");
        }
      }
    }
  }
}

void Press::Enable() {
  // A toggle: a second call switches the press off, which Cycle notices at the top of its loop,
  // after the ball in hand has run through all its steps.
  _enabled = !_enabled;
}

void Press::TakeInput(bool take) {
  // WaitForInput opens this gate and MovePressDown closes it. A release that finds it closed is
  // dropped in silence; only a press gets an answer.
  if (!_waitingForInput) {
    // Still ignored, but said: a player holding early gets an answer.
    if (take) Quorvel::Event::RaiseIfSet(_onNotReady);
    return;
  }
  _inputPressed = take;
  _onBallPressed->Raise(take);
}

void Press::SetBall(platform::Handle<FactoryPart> ball) {
  _curBall = ball;
}

void Press::OnFirstFrame() {
  StartRoutine(Cycle());
}

float Press::DeltaTime() const {
  return GetEngine().DeltaTime();
}

platform::RigidBody& Press::BallBody() const {
  // Looked up afresh on each call, so it follows _curBall if the ball is replaced. _curBall must
  // be set, which MoveBall makes sure of by waiting for it first.
  auto* body = _curBall->Object().GetComponent<platform::RigidBody>();
  if (!body)
    throw std::logic_error("the ball on '" + _curBall->Object().Path() + "' has no RigidBody");
  return *body;
}

platform::Routine Press::Cycle() {
  auto enabled = [this] { return _enabled; };
  co_await WaitUntil{enabled};
  // Once found cleared here the station stays still for good.
  while (_enabled) {
    const long began = GetEngine().Frame();
    co_await MoveBall();
    // Started, not awaited: the holder goes back while the player is already allowed to press.
    StartRoutine(MoveHolderBack());
    co_await WaitForInput();
    if (_inputPressed)
      co_await MovePressDown();
    else
      Quorvel::Event::RaiseIfSet(_onBallSkipped);
    co_await MovePressUp();
    co_await MoveScoop();
    // With every time 0 and a ball ready at once a cycle takes no frame at all, and the loop
    // would go round inside this one for ever: one cycle a frame at most.
    if (GetEngine().Frame() == began) co_await NextFrame{};
  }
}

platform::Routine Press::MoveBall() {
  _onCurrentBallRequested->Raise();
  auto hasBall = [this] { return _curBall.IsSet(); };
  // The order of the waits matters: BallBody needs a ball to look at, and the carry needs a
  // kinematic body, which physics forces do not move. Waiting for the holder keeps MoveHolderBack
  // and this carry from both writing its position.
  co_await WaitUntil{hasBall};
  auto atRest = [this] { return BallBody().IsKinematic(); };
  co_await WaitUntil{atRest};
  auto holderBack = [this] { return _holderInPlace; };
  co_await WaitUntil{holderBack};

  platform::Transform& ball = _curBall->GetTransform();
  const float y0 = ball.LocalPosition().y;
  float t = 0;
  while (t < _holderMoveTime->Value()) {
    // Time is added before sampling, so the last step can pass the end: with 0.5 s and frames of
    // 0.2 s, u is 0.4, 0.8 and 1.2. The keys set after the loop give the exact end, also when the
    // duration is 0.
    t += DeltaTime();
    const float u = t / _holderMoveTime->Value();
    _holder->SetLocalPosition({0, 0, _holderMovement.Evaluate(u)});
    ball.SetLocalPosition({0, y0, _ballHolderMovement.Evaluate(u)});
    co_await NextFrame{};
  }
  _holder->SetLocalPosition({0, 0, _holderMovement[1].value});
  _curBall->GetTransform().SetLocalPosition({0, y0, _ballHolderMovement[1].value});
}

platform::Routine Press::MoveHolderBack() {
  _holderInPlace = false;
  // Runs the carry's curve backwards, from 1 toward 0: with 0.5 s and frames of 0.2 s it samples
  // 0.6, 0.2 and -0.2.
  float t = _holderMoveTime->Value();
  while (t > 0) {
    t -= DeltaTime();
    _holder->SetLocalPosition({0, 0, _holderMovement.Evaluate(t / _holderMoveTime->Value())});
    co_await NextFrame{};
  }
  // No final snap: the holder stays where the last step put it.
  _holderInPlace = true;
}

platform::Routine Press::WaitForInput() {
  // Left set on return, because MovePressDown still needs TakeInput to report releases and new
  // holds.
  _waitingForInput = true;
  float t = 0;
  // Ends on a touch or on the time limit, and _inputPressed tells Cycle which. A press and release
  // between two checks leaves it false, so the wait goes on.
  while (t < _waitForInputTime->Value() && !_inputPressed) {
    t += DeltaTime();
    co_await NextFrame{};
  }
}

platform::Routine Press::MovePressDown() {
  float t = 0;
  auto* collider = _curBall->Object().GetComponent<platform::BoxCollider>();
  if (!collider)
    throw std::logic_error("the ball on '" + _curBall->Object().Path() + "' has no BoxCollider");
  while (t < _pressMoveDownTime->Value()) {
    // Time counts only while held, so the press can be done in parts: with 1 s needed, 0.4 s, a
    // pause and 0.6 s complete it.
    if (_inputPressed) {
      t += DeltaTime();
      const float u = t / _pressMoveDownTime->Value();
      _onBallPressProgressChanged->Raise(u);
      _press->SetLocalPosition({0, _pressMovement.Evaluate(u), 0});
      _curBall->GetTransform().SetLocalPosition({0, _ballPressMovement.Evaluate(u), 0});
      const Vector3 size = collider->Size();
      // Only the height changes, taken at the same u as the ball's position so that collider and
      // ball stay matched.
      collider->SetSize({size.x, _ballColliderHeight.Evaluate(u), size.z});
    }
    // Let go: the press stands still, with no limit, until the player holds again.
    co_await NextFrame{};
  }
  _waitingForInput = false;
  // A release can still arrive in the frame after the last step; TakeInput has then raised false
  // itself and this block is skipped. If the hold goes on, the end shape is set and the release is
  // raised here in the player's place.
  if (_inputPressed) {
    _press->SetLocalPosition({0, _pressMovement[1].value, 0});
    _curBall->GetTransform().SetLocalPosition({0, _ballPressMovement[2].value, 0});
    const Vector3 size = collider->Size();
    collider->SetSize({size.x, _ballColliderHeight[1].value, size.z});
    _inputPressed = false;
    _onBallPressed->Raise(false);
  }
  _onBallFinished->Raise();
}

platform::Routine Press::MovePressUp() {
  float t = 0;
  // Taken from where the head stands, so the same rise serves a fully pressed ball and one that
  // was skipped.
  const float from = _press->LocalPosition().y;
  const float top = _pressMovement[0].value;
  while (t < _pressMoveUpTime->Value()) {
    _press->SetLocalPosition(
        {0, platform::math::Lerp(from, top, t / _pressMoveUpTime->Value()), 0});
    co_await NextFrame{};
    t += DeltaTime();
  }
  _press->SetLocalPosition({0, top, 0});
}

platform::Routine Press::MoveScoop() {
  _onScoopStarted->Raise();
  float t = 0;
  // y and z are kept from here; x comes from the curves alone, so the scoop's own starting x plays
  // no part.
  const Vector3 rest = _scoop->LocalPosition();
  while (t < _scoopMoveTime->Value()) {
    t += DeltaTime();
    _scoop->SetLocalPosition(
        {_scoopMovement.Evaluate(t / _scoopMoveTime->Value()), rest.y, rest.z});
    co_await NextFrame{};
  }
  _scoop->SetLocalPosition({_scoopMovement[1].value, rest.y, rest.z});
  t = 0;
  // The return has a curve of its own that is run forwards, unlike the holder's. No frame passes
  // between the two legs.
  while (t < _scoopMoveTime->Value()) {
    t += DeltaTime();
    _scoop->SetLocalPosition({_scoopBack.Evaluate(t / _scoopMoveTime->Value()), rest.y, rest.z});
    co_await NextFrame{};
  }
  _scoop->SetLocalPosition({_scoopBack[1].value, rest.y, rest.z});
}
