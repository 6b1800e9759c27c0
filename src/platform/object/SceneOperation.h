#pragma once

#include <memory>
#include <string>

#include "platform/object/Routine.h"

namespace platform {

// An asynchronous scene load or unload, carried out in the scene step of the frame it was
// requested in. A routine that waits on it goes on in the next frame.
class SceneOperation {
 public:
  enum class Kind { LoadSingle, LoadAdditive, Unload };
  SceneOperation(Kind kind, std::string scene) : kind_(kind), scene_(std::move(scene)) {}

  Kind GetKind() const { return kind_; }
  const std::string& SceneName() const { return scene_; }
  bool IsDone() const { return done_; }
  long DoneFrame() const { return doneFrame_; }
  void MarkDone(long frame) {
    done_ = true;
    doneFrame_ = frame;
  }

 private:
  Kind kind_;
  std::string scene_;
  bool done_ = false;
  long doneFrame_ = 0;
};

using SceneOperationPtr = std::shared_ptr<SceneOperation>;

// co_await WaitFor(op): resumes in the routine step of the frame after the operation.
struct WaitFor : detail::WaitAwaiterBase<WaitFor> {
  explicit WaitFor(SceneOperationPtr op) : operation(std::move(op)) {}
  SceneOperationPtr operation;
  bool await_ready() const noexcept { return false; }
  RoutineWait MakeWait() const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::SceneOperation;
    w.operation = operation;
    return w;
  }
};

}  // namespace platform
