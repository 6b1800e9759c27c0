#pragma once

#include <cstdint>

namespace platform {

class Component;
class Engine;
class RoutineScheduler;
class SceneObject;

// What owns a scene tree and hears of its changes: the engine, which implements it, so that the
// tree's own code needs nothing of the engine's layer.
class SceneHost {
 public:
  // The engine the tree's components reach (Component::GetEngine).
  virtual Engine& GetEngine() = 0;
  // Where the tree's components run their routines.
  virtual RoutineScheduler& Routines() = 0;

  // An object was added to a tree or taken from one.
  virtual void OnTreeChanged() = 0;
  // What is drawn may have changed: objects or components came, went, turned on or off or took
  // materials of their own (Engine::ContentVersion).
  virtual void OnContentChanged() = 0;
  // A watched object's world pose changed; `readers`: a bit for each reader whose watch it ends.
  virtual void OnWatchedPoseChanged(const SceneObject& object, std::uint8_t readers) = 0;
  virtual void OnBecameActive(SceneObject& object) = 0;
  virtual void OnBecameInactive(SceneObject& object) = 0;
  // A component was added to an object of a live scene.
  virtual void OnComponentAttached(Component& component) = 0;
  // A created component was turned on or off.
  virtual void OnEnabledChanged(Component& component) = 0;

 protected:
  SceneHost() = default;
  ~SceneHost() = default;
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;
};

}  // namespace platform
