#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/BlockPool.h"
#include "platform/object/Coroutine.h"
#include "platform/object/Handle.h"

namespace platform {

class Component;
class RoutineTask;
class RoutineScheduler;
class SceneOperation;

// A routine: a coroutine owned by a component, advanced by the frame loop. Write one as a
// member function returning Routine and pass what it needs as parameters: lambda captures
// dangle after the first suspension.
class Routine {
 public:
  struct promise_type;
  using handle_type = co::coroutine_handle<promise_type>;

  // Nested routines hand over through their task's trampoline (RoutineTask::Resume) rather than
  // by returning the next handle from await_suspend: that symmetric transfer needs tail calls,
  // which WebAssembly on some phone browsers lacks.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(handle_type h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    co::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
    // Routines start and end all through play: their frames come from the block pool.
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame) noexcept { BlockPool::Free(frame); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  // Awaiting a sub-routine starts it at once; the waiter goes on in the frame it ends.
  struct SubAwaiter {
    handle_type sub;
    explicit SubAwaiter(handle_type h) : sub(h) {}
    SubAwaiter(SubAwaiter&& o) noexcept : sub(std::exchange(o.sub, {})) {}
    SubAwaiter(const SubAwaiter&) = delete;
    ~SubAwaiter() {
      if (sub) sub.destroy();
    }
    bool await_ready() const noexcept { return !sub || sub.done(); }
    void await_suspend(handle_type parent);
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Destroy(); }

  SubAwaiter operator co_await() && { return SubAwaiter(std::exchange(handle_, {})); }

 private:
  friend class RoutineTask;
  explicit Routine(handle_type h) : handle_(h) {}
  handle_type Release() { return std::exchange(handle_, {}); }
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  handle_type handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, Seconds, Until, SceneOperation };
  Kind kind = Kind::None;
  long beganFrame = 0;
  float seconds = 0;
  float elapsed = 0;
  std::function<bool()> condition;
  std::shared_ptr<const SceneOperation> operation;
};

// One running routine: its top coroutine, the innermost one to resume, and its wait.
class RoutineTask : public Tracked {
 public:
  RoutineTask(Component& owner, Routine routine, RoutineScheduler& scheduler);
  ~RoutineTask() override;
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* task) noexcept { BlockPool::Free(task); }

  Component& Owner() const { return *owner_; }
  bool IsFinished() const { return finished_; }
  bool IsRunning() const { return running_; }

  // Runs the routine up to its next wait (or its end): resumes its innermost coroutine, then
  // each one that coroutine handed over to (a sub-routine started, a waiter whose sub-routine
  // ended), one after the other.
  void Resume();
  // The coroutine to resume once the running one has suspended.
  void HandOver(co::coroutine_handle<> next) { next_ = next; }
  void Fail(std::exception_ptr error);
  void Suspend(RoutineWait wait, co::coroutine_handle<> leaf);
  void SetLeaf(co::coroutine_handle<> leaf) { leaf_ = leaf; }
  void MarkFinished() { finished_ = true; }
  bool HasFailed() const { return failed_; }
  RoutineWait& Wait() { return wait_; }
  RoutineScheduler& Scheduler() const { return *scheduler_; }

 private:
  Component* owner_;
  RoutineScheduler* scheduler_;
  Routine::handle_type top_;
  co::coroutine_handle<> leaf_;
  co::coroutine_handle<> next_;
  RoutineWait wait_;
  bool running_ = false;
  bool finished_ = false;
  bool failed_ = false;
};

using RoutineHandle = Handle<RoutineTask>;

// Resumes waiting routines in step 6 of the frame, in the order they began to wait.
class RoutineScheduler {
 public:
  // With room for more waiting routines than a level has, so that none has to grow it in play.
  RoutineScheduler() { waiting_.reserve(256); }

  void Enqueue(RoutineTask& task);
  void ResumeReady(long frame, float deltaTime);
  long Frame() const { return frame_; }
  void SetFrame(long frame) { frame_ = frame; }
  std::size_t WaitingCount() const { return waiting_.size(); }

 private:
  long frame_ = 0;
  std::vector<RoutineHandle> waiting_;
};

namespace detail {
template <class Self>
struct WaitAwaiterBase {
  void await_suspend(Routine::handle_type h) {
    RoutineTask& task = *h.promise().task;
    RoutineWait wait = static_cast<Self*>(this)->MakeWait();
    wait.beganFrame = task.Scheduler().Frame();
    task.Suspend(std::move(wait), h);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame's routine step.
struct NextFrame : detail::WaitAwaiterBase<NextFrame> {
  bool await_ready() const noexcept { return false; }
  RoutineWait MakeWait() const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return w;
  }
};

// Resumes in the first later frame in which the game time summed since the wait is >= seconds.
struct WaitSeconds : detail::WaitAwaiterBase<WaitSeconds> {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  RoutineWait MakeWait() const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.seconds = seconds;
    return w;
  }
};

// Goes on at once if the condition holds, else tests it once per frame. Build the condition
// in a statement of its own, not inside the co_await expression.
struct WaitUntil : detail::WaitAwaiterBase<WaitUntil> {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  RoutineWait MakeWait() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.condition = std::move(condition);
    return w;
  }
};

}  // namespace platform
