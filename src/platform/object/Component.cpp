/*
 * Reaches the scene, engine and host through the owning object, and starts, stops and frees the
 * component's routines. While the component lives, routines are freed in ReapRoutines, which
 * passes over one still running, so a routine can stop itself without destroying the frame it is
 * executing.
 */
#include "platform/object/Component.h"

#include <algorithm>

#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeInfo.h"

namespace platform {

namespace {
SceneHost& HostOf(const SceneObject& object) {
  return object.GetScene().Host();
}
}  // namespace

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return object_->GetTransform();
}

Engine& Component::GetEngine() const {
  return object_->GetScene().GetEngine();
}

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!IsDetached()) HostOf(*object_).OnContentChanged();
  // Before creation a change sets the flag, and reports changed content if attached, but sends no
  // enabled-change call.
  if (created_) HostOf(*object_).OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->IsActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Needs an attached object, since the scheduler comes from its scene's host.
  auto task = std::make_unique<RoutineTask>(*this, std::move(routine), HostOf(*object_).Routines());
  RoutineTask* raw = task.get();
  RoutineHandle handle(raw);
  routines_.push_back(std::move(task));
  raw->Resume();
  // A routine that ended without waiting is dropped here, and the returned handle then reads as
  // gone.
  if (handle && raw->IsFinished()) ReapRoutines();
  return handle;
}

void Component::StopRoutine(const RoutineHandle& routine) {
  RoutineTask* task = routine.Get();
  if (!task || &task->Owner() != this) return;
  task->MarkFinished();
  if (!task->IsRunning()) ReapRoutines();
}

void Component::StopAllRoutines() {
  for (auto& task : routines_) task->MarkFinished();
  ReapRoutines();
}

void Component::ReapRoutines() {
  std::erase_if(routines_,
                [](const auto& task) { return task->IsFinished() && !task->IsRunning(); });
}

std::string Component::Label() const {
  return TypeName() + " on '" + (object_ ? object_->Path() : std::string("?")) + "'";
}

}  // namespace platform
