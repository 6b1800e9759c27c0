#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Handle.h"
#include "platform/object/Routine.h"

namespace platform {

class Engine;
class SceneObject;
class Transform;
class TypeInfo;
struct Collision;

// A piece of behaviour on a scene object. The engine calls the lifecycle hooks; scene data sets
// the settings and calls the public operations through response lists.
class Component : public Tracked {
 public:
  ~Component() override;

  SceneObject& Object() const { return *object_; }
  // Not yet attached to an object: made in code and not added yet.
  bool IsDetached() const { return object_ == nullptr; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;
  const TypeInfo& Type() const { return *type_; }
  const std::string& TypeName() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  // Destroyed and waiting to be dropped: no longer drawn.
  bool IsDestroyed() const { return destroyed_; }
  // Of a type the UI layout reads (a rect, an opacity). The layout visits only the objects that
  // hold one or lie above one: most of a large scene is world, which it need not walk.
  bool IsForUiLayout() const { return forUiLayout_; }

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();
  // Drops routines that have ended; called by the engine after each resume.
  void ReapRoutines();

  // "Drill on 'Stations/Drill'", for messages.
  std::string Label() const;

 protected:
  Component() = default;
  struct ForUiLayout {};
  explicit Component(ForUiLayout) : forUiLayout_(true) {}

  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void OnFirstFrame() {}
  // A type without a frame update leaves the engine's list of them at its first call.
  virtual void OnFrame() { hasFrameUpdate_ = false; }
  virtual void OnDestroy() {}
  virtual void OnFocusChanged(bool /*focused*/) {}
  virtual void OnCollision(const Collision& /*collision*/) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ObjectBuilder;
  friend class PhysicsWorld;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool firstFrameDone_ = false;
  bool enabledCalled_ = false;  // its when-enabled call ran and no when-disabled call since
  bool destroyed_ = false;
  bool forUiLayout_ = false;
  long createdFrame_ = 0;
  bool hasFrameUpdate_ = true;
  std::size_t engineSlot_ = static_cast<std::size_t>(-1);
  std::size_t pendingSlot_ = static_cast<std::size_t>(-1);
  std::size_t updateSlot_ = static_cast<std::size_t>(-1);
  // From the block pool: components spawned in play start routines without touching the heap.
  std::vector<std::unique_ptr<RoutineTask>, PoolAllocator<std::unique_ptr<RoutineTask>>> routines_;
};

}  // namespace platform
