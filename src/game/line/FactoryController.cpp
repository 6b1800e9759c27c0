#include "game/line/FactoryController.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/base/Saturate.h"
#include "platform/core/Engine.h"
#include "platform/data/LoadContext.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(FactoryController);

void FactoryController::Describe(platform::TypeBuilder<FactoryController>& t) {
  t.Field("_factoryParts", &FactoryController::_factoryParts)
      .Explain(
          "the line's parts in the order they stand, left to right, each _index its place: 1 "
          "or 3 of them, as the far-left part is always put back at 2 x _moveOffset");
  t.Field("_factoryPartSet", &FactoryController::_factoryPartSet)
      .Explain("filled with the parts while the level is loaded");
  t.Field("_curPart", &FactoryController::_curPart)
      .Explain("the index of the part at the station: 0 on creation, one on after each step");
  t.Field("_moveOffset", &FactoryController::_moveOffset)
      .Explain(
          "how far each step moves every part to the left; the far-left part then goes to "
          "twice it",
          "metres");
  t.Field("_moveDuration", &FactoryController::_moveDuration)
      .Explain("the duration of a step", "s");
  t.Field("_moveWaitTime", &FactoryController::_moveWaitTime)
      .Explain("the wait between MoveFactoryParts and the step", "s");
  t.Field("_onMovingPartsDone", &FactoryController::_onMovingPartsDone)
      .Explain("raised when a step has ended and the current part moved on");
  t.Operation("MoveFactoryParts", &FactoryController::MoveFactoryParts);
  t.Check(&FactoryController::CheckPartCount);
}

void FactoryController::CheckPartCount(const FactoryController& self, platform::LoadContext& ctx) {
  // The wrap-up puts the far-left part at 2 x _moveOffset whatever the count: that closes the
  // ring of three parts, and gives a lone part its place back. An empty line is left to fail at
  // its first step, as any line without parts does.
  const std::size_t count = self._factoryParts.size();
  if (count == 0 || count == 1 || count == 3) return;
  auto scope = ctx.Enter("_factoryParts");
  ctx.Fail("has " + std::to_string(count) +
           " parts, but the line puts the part it wraps at 2 x _moveOffset, which keeps it evenly "
           "spaced only with 3 parts standing at x = 0, _moveOffset and 2 x _moveOffset (or with "
           "1): give it 1 or 3 parts");
}

void FactoryController::OnCreate() {
  _curPart->SetValue(0);
  // A plain append: the set is the present level's line, not a union of lines.
  auto& items = _factoryPartSet->Items;
  items.insert(items.end(), _factoryParts.begin(), _factoryParts.end());
}

void FactoryController::OnDestroy() {
  // The set lives outside this component, so it is emptied here to keep a later line from being
  // appended to these parts.
  _factoryPartSet->Items.clear();
}

FactoryPart* FactoryController::CurrentPart() const {
  const float value = _curPart->Value();
  // No index is a NaN, as the parts' own float comparison finds.
  if (std::isnan(value)) return nullptr;
  const int current = platform::SaturatingInt(value);
  for (const auto& part : _factoryParts)
    if (part->Index() == current) return part.Get();
  return nullptr;
}

void FactoryController::MoveFactoryParts() {
  const platform::Handle<FactoryController> self(this);
  GetEngine().Tweens().DelayedCall(
      _moveWaitTime.Value(),
      [self] {
        // The controller may be gone when the delay ends, so the handle is checked before the move
        // starts.
        if (FactoryController* controller = self.Get()) controller->StartMove();
      },
      this);
}

FactoryPart& FactoryController::FarLeftPart() const {
  // An empty list fails here too, since position 0 is not below size 0. StartMove calls this
  // before the wrap-up is hooked on, so WrapUp never divides by a count of zero.
  if (_farLeftPart < 0 || _farLeftPart >= static_cast<int>(_factoryParts.size()))
    throw std::out_of_range(Label() + ": far-left position " + std::to_string(_farLeftPart) +
                            " is outside the " + std::to_string(_factoryParts.size()) +
                            " entries of _factoryParts");
  return *_factoryParts[static_cast<std::size_t>(_farLeftPart)];
}

void FactoryController::StartMove() {
  platform::TweenManager& tweens = GetEngine().Tweens();
  for (const auto& part : _factoryParts) {
    platform::Transform& transform = part->GetTransform();
    const float x = transform.Position().x;
    // Overwritten on each pass, so after the loop it holds the last part's tween, the one the
    // wrap-up waits for.
    _lastTween = tweens.MoveLocalX(transform, x - _moveOffset.Value(), _moveDuration.Value());
  }
  const platform::Handle<FactoryPart> farLeft(&FarLeftPart());
  const platform::Handle<FactoryController> self(this);
  // The last tween of the step runs last in the tween step, so every part has its final x
  // when the wrap-up moves the far-left one: nothing of this step writes it afterwards.
  _lastTween.OnComplete([self, farLeft] { self->WrapUp(*farLeft); });
}

void FactoryController::WrapUp(FactoryPart& farLeft) {
  // The part is reset before it is moved, so it arrives at the right end already fresh.
  farLeft.Reset();
  platform::Transform& transform = farLeft.GetTransform();
  platform::Vector3 position = transform.Position();
  // The right end is fixed at two steps right of zero: an offset of 5 puts the part at x = 10. Its
  // y and z are kept.
  position.x = 2 * _moveOffset.Value();
  transform.SetPosition(position);
  const int count = static_cast<int>(_factoryParts.size());
  _farLeftPart += 1;
  // With 4 parts the position runs 0, 1, 2, 3 and back to 0.
  if (_farLeftPart % count == 0) _farLeftPart = 0;
  // Wraps in the same way: with 4 parts, 3 + 1 gives 0. It is set before the raise, so listeners
  // read the new current part.
  _curPart->SetValue(std::fmod(_curPart->Value() + 1, static_cast<float>(count)));
  _onMovingPartsDone->Raise();
}
