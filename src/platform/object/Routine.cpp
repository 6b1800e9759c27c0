/*
 * Runs a routine and the sub-routines it awaits as one task, and resumes waiting tasks once their
 * waits are met. The task keeps the outermost frame to destroy and the innermost as the leaf to
 * resume; entering or leaving a sub-routine moves the leaf. A wait queues the task on the
 * scheduler, whose ResumeReady continues it in a later frame.
 */
#include "platform/object/Routine.h"

#include <algorithm>
#include <string>

#include "platform/base/Assert.h"
#include "platform/base/Boundary.h"
#include "platform/base/Log.h"
#include "platform/object/Component.h"
#include "platform/object/SceneOperation.h"

namespace platform {

void Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
  RoutineTask* task = h.promise().task;
  // A failed sub-routine does not continue its parent: the exception was already reported and the
  // whole task is finished.
  if (task->HasFailed()) return;
  if (h.promise().continuation) {
    task->SetLeaf(h.promise().continuation);
    task->HandOver(h.promise().continuation);
    return;
  }
  task->MarkFinished();
}

void Routine::promise_type::unhandled_exception() {
  task->Fail(std::current_exception());
}

void Routine::SubAwaiter::await_suspend(handle_type parent) {
  RoutineTask* task = parent.promise().task;
  sub.promise().task = task;
  sub.promise().continuation = parent;
  task->SetLeaf(sub);
  task->HandOver(sub);
}

RoutineTask::RoutineTask(Component& owner, Routine routine, RoutineScheduler& scheduler)
    : owner_(&owner), scheduler_(&scheduler), top_(routine.Release()) {
  if (top_) {
    top_.promise().task = this;
    leaf_ = top_;
  } else {
    finished_ = true;
  }
}

RoutineTask::~RoutineTask() {
  if (top_) top_.destroy();
}

void RoutineTask::Resume() {
  TF_ASSERT(!running_, "a routine is never resumed from inside its own run");
  if (finished_ || running_) return;
  running_ = true;
  wait_ = RoutineWait{};
  next_ = {};
  // Frames handed over are resumed from this loop, not from inside one another, so nesting does
  // not deepen the stack. A frame that suspends without handing over leaves next_ empty, which
  // ends the loop.
  for (co::coroutine_handle<> h = leaf_; h; h = std::exchange(next_, {})) h.resume();
  running_ = false;
}

void RoutineTask::Fail(std::exception_ptr error) {
  failed_ = true;
  finished_ = true;
  ReportFailure(std::move(error));
}

void RoutineTask::Suspend(RoutineWait wait, co::coroutine_handle<> leaf) {
  wait_ = std::move(wait);
  leaf_ = leaf;
  scheduler_->Enqueue(*this);
}

void RoutineScheduler::Enqueue(RoutineTask& task) {
  waiting_.emplace_back(&task);
}

void RoutineScheduler::ResumeReady(long frame, float deltaTime) {
  frame_ = frame;
  // Fixed before the loop, so waits queued by the routines resumed here are left for a later call.
  const std::size_t count = waiting_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineTask* task = waiting_[i].Get();
    if (!task || task->IsFinished()) {
      waiting_[i].Reset();
      continue;
    }
    RoutineWait& wait = task->Wait();
    if (wait.beganFrame >= frame) continue;
    bool ready = false;
    switch (wait.kind) {
      case RoutineWait::Kind::NextFrame:
        ready = true;
        break;
      case RoutineWait::Kind::Seconds:
        // From 0, a 0.05 s wait with 0.02 s frames ends at the third check, at 0.06; the extra
        // 0.01 is not carried into the next wait.
        wait.elapsed += deltaTime;
        ready = wait.elapsed >= wait.seconds;
        break;
      case RoutineWait::Kind::Until:
        try {
          ready = wait.condition();
        } catch (...) {
          waiting_[i].Reset();
          task->Fail(std::current_exception());
          if (task->IsFinished()) task->Owner().ReapRoutines();
          continue;
        }
        break;
      case RoutineWait::Kind::SceneOperation:
        TF_ASSERT(wait.operation != nullptr, "a wait on a scene operation holds the operation");
        // An operation done in frame 10 lets its routine go on from frame 11.
        ready = wait.operation->IsDone() && wait.operation->DoneFrame() < frame;
        break;
      case RoutineWait::Kind::None:
        ready = true;
        break;
    }
    if (!ready) continue;
    // Emptied before the resume, which may queue the task again at the end; a kept entry would
    // list it twice.
    waiting_[i].Reset();
    // Held across the resume: the routine may stop itself, which frees it at the reap.
    const RoutineHandle alive(task);
    task->Resume();
    if (alive && task->IsFinished()) task->Owner().ReapRoutines();
  }
  std::erase_if(waiting_, [](const RoutineHandle& h) { return !h.IsAlive(); });
}

}  // namespace platform
