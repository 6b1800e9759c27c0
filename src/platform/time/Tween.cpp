/*
 * Creates tweens, steers them through handles and advances them once per Update. Each tween turns
 * its elapsed time into a fraction, eases it and passes it to an apply function that writes the
 * value. Kills only set a flag, which handles and the update loop respect, and the tweens
 * themselves are erased at the end of Update. This lets callbacks start or kill tweens while the
 * loop runs.
 */
#include "platform/time/Tween.h"

#include <algorithm>
#include <string>

#include "platform/base/Boundary.h"
#include "platform/object/Transform.h"

namespace platform {

Tween* TweenHandle::Live() const {
  Tween* t = tween_.Get();
  // A killed tween stays in the manager's list until Update erases it, so a handle must check the
  // flag as well as the pointer.
  return (t && !t->killed_) ? t : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Tween* t = Live()) t->ease_ = ease;
  return *this;
}

TweenHandle& TweenHandle::SetPingPong(int legs) {
  if (Tween* t = Live()) {
    t->pingPong_ = true;
    // Any negative count becomes the endless mark -1, and 0 is raised to one leg. Two legs go
    // there and back.
    t->loops_ = legs < 0 ? -1 : std::max(legs, 1);
  }
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(Tween::Callback callback) {
  if (Tween* t = Live()) t->onUpdate_ = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(Tween::Callback callback) {
  if (Tween* t = Live()) t->onComplete_ = std::move(callback);
  return *this;
}

void TweenHandle::Pause() {
  if (Tween* t = Live()) t->paused_ = true;
}
void TweenHandle::Resume() {
  if (Tween* t = Live()) t->paused_ = false;
}
void TweenHandle::Kill() {
  // Only marks the tween: a callback may kill its own tween, and freeing it here would destroy the
  // function that is running.
  if (Tween* t = Live()) t->killed_ = true;
}
void TweenHandle::Finish() {
  Tween* t = Live();
  if (!t) return;
  // A delayed call has no apply function. For a target that is gone the write is skipped, since
  // the apply function may hold a raw pointer to it.
  if (t->apply_ && !(t->hasTarget_ && t->target_.expired())) {
    // Odd legs run backwards and so end at the start value: with one leg done, the present one
    // finishes at fraction 0.
    const bool reversed = t->pingPong_ && (t->legsDone_ % 2 == 1);
    t->apply_(Evaluate(t->ease_, reversed ? 0.0f : 1.0f));
  }
  t->killed_ = true;
}
bool TweenHandle::IsRunning() const {
  Tween* t = Live();
  return t && !t->paused_;
}
bool TweenHandle::IsAlive() const {
  return Live() != nullptr;
}

TweenManager::TweenManager() {
  tweens_.reserve(256);
  // The pool's blocks for a level's busiest moment of tweens (a judgement's words and stars),
  // taken now: a level played on its own would otherwise take a slab in play for them.
  constexpr std::size_t kTweensAtOnce = 128;
  BlockPool::Reserve(sizeof(Tween), kTweensAtOnce);
  Tracked::ReserveTokens(kTweensAtOnce);
}

TweenHandle TweenManager::Add(const Tracked* target, float duration, Tween::Apply apply) {
  // An empty token alone could not tell a tween without a target from one whose target is gone,
  // hence the separate flag. The frame stamp keeps Update from advancing the tween in the frame it
  // was made.
  auto tween = std::make_unique<Tween>(target ? target->Token() : std::weak_ptr<char>(),
                                       target != nullptr, duration, std::move(apply), frame_);
  Tween* raw = tween.get();
  tweens_.push_back(std::move(tween));
  return TweenHandle(raw);
}

TweenHandle TweenManager::MoveX(Transform& target, float to, float duration) {
  // The start is read now, not at the first update. Each step rereads the position and replaces
  // only x, so other movers can change y and z meanwhile.
  const float from = target.Position().x;
  Transform* tr = &target;
  return Add(&target, duration, [tr, from, to](float e) {
    Vector3 p = tr->Position();
    p.x = from + (to - from) * e;
    tr->SetPosition(p);
  });
}

TweenHandle TweenManager::MoveLocalX(Transform& target, float to, float duration) {
  const float from = target.LocalPosition().x;
  Transform* tr = &target;
  return Add(&target, duration, [tr, from, to](float e) {
    Vector3 p = tr->LocalPosition();
    p.x = from + (to - from) * e;
    tr->SetLocalPosition(p);
  });
}

TweenHandle TweenManager::Scale(Transform& target, Vector3 to, float duration) {
  const Vector3 from = target.LocalScale();
  Transform* tr = &target;
  return Add(&target, duration,
             [tr, from, to](float e) { tr->SetLocalScale(from + (to - from) * e); });
}

TweenHandle TweenManager::Value(float from, float to, float duration, Tween::Setter setter,
                                const Tracked* owner) {
  // Without an owner nothing ends this tween early by itself, so whatever the setter refers to
  // must outlive it or the caller must kill it.
  return Add(owner, duration,
             [from, to, setter = std::move(setter)](float e) { setter(from + (to - from) * e); });
}

TweenHandle TweenManager::DelayedCall(float delay, Tween::Callback callback, const Tracked* owner) {
  // A delay is a tween that writes nothing and only completes. Killing it, or losing its owner
  // first, drops the callback uncalled.
  TweenHandle h = Add(owner, delay, nullptr);
  h.OnComplete(std::move(callback));
  return h;
}

void TweenManager::KillAll() {
  for (auto& t : tweens_) t->killed_ = true;
}

std::size_t TweenManager::Count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed_; }));
}

void TweenManager::Update(long frame, float deltaTime) {
  frame_ = frame;
  // Callbacks may add tweens, which can move the list's storage. The count is fixed beforehand,
  // and the raw pointer below stays good because the tweens are allocated apart from the list.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (t->killed_ || t->createdFrame_ >= frame) continue;
    // Tested before the pause, so a paused tween whose target is gone is still removed.
    if (t->hasTarget_ && t->target_.expired()) {
      t->killed_ = true;
      continue;
    }
    if (t->paused_) continue;
    t->elapsed_ += deltaTime;
    // A duration of 0 is done at once, which also avoids dividing by it.
    const bool legDone = t->elapsed_ >= t->duration_;
    const float x = legDone ? 1.0f : t->elapsed_ / t->duration_;
    const bool reversed = t->pingPong_ && (t->legsDone_ % 2 == 1);
    if (t->apply_) {
      // The fraction is mirrored before easing, so a return leg retraces the same curve: a quarter
      // of the way back evaluates at 0.75.
      const float eased = Evaluate(t->ease_, reversed ? 1.0f - x : x);
      Guard([&] { t->apply_(eased); });
    }
    if (t->onUpdate_ && !t->killed_) Guard([&] { t->onUpdate_(); });
    if (!legDone || t->killed_) continue;
    // An endless tween keeps only the parity its direction needs, so the count never overflows.
    t->legsDone_ = t->loops_ == -1 ? (t->legsDone_ + 1) % 2 : t->legsDone_ + 1;
    if (t->loops_ != -1 && t->legsDone_ >= t->loops_) {
      // Set before the callback runs, so the tween's handles already read it as ended there.
      t->killed_ = true;
      if (t->onComplete_) {
        auto complete = std::move(t->onComplete_);
        Guard([&] { complete(); });
      }
    } else {
      // The overshoot carries into the next leg to keep the rhythm: 1.25 s into a 1 s leg starts
      // the next at 0.25 s. At most one leg ends per update.
      t->elapsed_ = t->duration_ > 0 ? t->elapsed_ - t->duration_ : 0;
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return t->killed_; });
}

}  // namespace platform
