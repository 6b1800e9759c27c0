#pragma once

#include <memory>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/base/InlineFunction.h"
#include "platform/base/Math.h"
#include "platform/object/Handle.h"
#include "platform/time/Easing.h"

namespace platform {

class Transform;
class CanvasGroup;
class TweenManager;

// One animation of a value over a duration, owned by the tween manager.
class Tween : public Tracked {
 public:
  // Stored inside the tween, so that starting one in play allocates nothing: room for
  // a few handles or a transform's from and to.
  using Apply = InlineFunction<void(float eased), 96>;
  using Callback = InlineFunction<void(), 96>;
  using Setter = InlineFunction<void(float value), 64>;

  Tween(std::weak_ptr<char> target, bool hasTarget, float duration, Apply apply, long frame)
      : target_(std::move(target)),
        hasTarget_(hasTarget),
        duration_(duration),
        apply_(std::move(apply)),
        createdFrame_(frame) {}
  // Tweens start and end all through play: they come from the block pool.
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* tween) noexcept { BlockPool::Free(tween); }

 private:
  friend class TweenManager;
  friend class TweenHandle;

  std::weak_ptr<char> target_;
  bool hasTarget_;
  float duration_;
  Apply apply_;
  long createdFrame_;
  float elapsed_ = 0;
  Ease ease_ = Ease::Linear;
  int loops_ = 1;  // legs to play; -1 endless
  int legsDone_ = 0;
  bool pingPong_ = false;
  bool paused_ = false;
  bool killed_ = false;
  Callback onUpdate_;
  Callback onComplete_;
};

// A caller's view of a tween. Every operation on a finished or killed tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(Tween* tween) : tween_(tween) {}

  TweenHandle& SetEase(Ease ease);
  // Plays `legs` legs, each reversing the last; -1 plays forever.
  TweenHandle& SetPingPong(int legs);
  TweenHandle& OnUpdate(Tween::Callback callback);
  TweenHandle& OnComplete(Tween::Callback callback);
  void Pause();
  void Resume();
  void Kill();
  // Jumps to the end: writes the final value of the present leg and ends the tween without
  // its completion callback.
  void Finish();
  // Alive and not paused.
  bool IsRunning() const;
  bool IsAlive() const;

 private:
  Tween* Live() const;
  Handle<Tween> tween_;
};

// Runs every tween and delayed call in creation order in the tween step of the frame.
class TweenManager {
 public:
  // With room for more tweens at once than a level runs, so that none has to grow it in play.
  TweenManager();

  // World x of a transform, from its present value.
  TweenHandle MoveX(Transform& target, float to, float duration);
  TweenHandle MoveLocalX(Transform& target, float to, float duration);
  TweenHandle Scale(Transform& target, Vector3 to, float duration);
  TweenHandle Fade(CanvasGroup& target, float to, float duration);
  // A plain value handed to `setter`; `owner`, if given, ends the tween when it is gone.
  TweenHandle Value(float from, float to, float duration, Tween::Setter setter,
                    const Tracked* owner = nullptr);
  TweenHandle DelayedCall(float delay, Tween::Callback callback, const Tracked* owner = nullptr);

  // Cancels every tween and delayed call without completing them.
  void KillAll();
  void Update(long frame, float deltaTime);
  std::size_t Count() const;
  void SetFrame(long frame) { frame_ = frame; }

 private:
  TweenHandle Add(const Tracked* target, float duration, Tween::Apply apply);

  long frame_ = 0;
  std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace platform
