#include "game/line/PartMover.h"

#include <algorithm>
#include <stdexcept>

#include "game/line/IConveyorLoad.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(PartMover);

void PartMover::Describe(platform::TypeBuilder<PartMover>& t) {
  t.Field("_parts", &PartMover::_parts).Explain("the belt's parts in the order they lead");
  t.Field("_teleportAfterX", &PartMover::_teleportAfterX)
      .Explain(
          "how far a step moves every part to the right; the leading part then goes back to "
          "minus this",
          "metres");
  t.Field("_time", &PartMover::_time).Explain("the duration of a step; 0: a step a frame", "s");
  t.Field("_stopTime", &PartMover::_stopTime)
      .Explain("how long PauseConveyour stops the belt", "s");
  t.Field("_firstPart", &PartMover::_firstPart).Explain("the part that leads first");
  t.Check(&PartMover::CheckSettings);
  t.Operation("PauseConveyour", &PartMover::PauseConveyour);
}

void PartMover::CheckSettings(const PartMover& self, platform::LoadContext& ctx) {
  // The stored value: a level loaded later in the run must not fail on what the run has set.
  if (self._time.IsSet() && self._time->StoredValue() < 0) {
    auto scope = ctx.Enter("_time");
    ctx.Fail("the step time \"" + self._time->Name() + "\" is " +
             platform::Trace::Format(self._time->StoredValue()) +
             " s; a conveyor's step lasts 0 s or more (0: one step a frame)");
  }
}

void PartMover::OnCreate() {
  _tweens.reserve(_parts.size());
}

void PartMover::OnFirstFrame() {
  _stopWait = _stopTime->Value();
  StartRoutine(MoveParts());
}

platform::Routine PartMover::MoveParts() {
  for (;;) {
    for (std::size_t i = 0; i < _parts.size(); ++i) {
      platform::Transform& part = *_parts[i];
      auto tween =
          GetEngine().Tweens().MoveX(part, part.Position().x + _teleportAfterX, _time->Value());
      // A pause called before the first step holds its tweens too.
      if (_stopped) tween.Pause();
      if (i == _tweens.size())
        _tweens.push_back(tween);
      else
        _tweens[i] = tween;
    }
    float timer = 0;
    // A step takes a frame at least, however short its time (data or a response may make it 0
    // or less), and never ends while paused: a pause that came this frame has stopped its
    // tweens, and fresh ones would move on through the pause.
    do {
      if (!_stopped) timer += GetEngine().DeltaTime();
      co_await platform::NextFrame{};
    } while (timer < _time->Value() || _stopped);
    // The clock can find the step over a frame before the tweens reach their ends: finish
    // them here, so no tween of this step writes the leading part's x after its send-back.
    for (auto& tween : _tweens) tween.Finish();
    SendBackLeadingPart();
  }
}

void PartMover::SendBackLeadingPart() {
  platform::Transform& first = *_firstPart;
  const platform::Vector3 p = first.Position();
  first.SetPosition({-_teleportAfterX, p.y, p.z});
  for (IConveyorLoad* load :
       first.Object()
           .GetComponentsInChildren<IConveyorLoad, platform::PoolAllocator<IConveyorLoad*>>(false))
    load->ClearLoad();
  const auto it =
      std::find_if(_parts.begin(), _parts.end(), [&](const auto& h) { return h.Get() == &first; });
  const long position = it == _parts.end() ? -1 : static_cast<long>(it - _parts.begin());
  if (_parts.empty())
    throw std::out_of_range("PartMover on '" + Object().Path() + "' has no parts to lead");
  _firstPart = _parts[static_cast<std::size_t>((position + 1) % static_cast<long>(_parts.size()))];
}

void PartMover::PauseConveyour() {
  _stopped = true;
  for (auto& tween : _tweens) tween.Pause();
  StartRoutine(ResumeWithDelay());
}

platform::Routine PartMover::ResumeWithDelay() {
  co_await platform::WaitSeconds{_stopWait};
  for (auto& tween : _tweens) tween.Resume();
  _stopped = false;
}
