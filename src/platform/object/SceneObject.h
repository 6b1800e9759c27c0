#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Handle.h"
#include "platform/object/PoseReader.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeTest.h"

namespace platform {

class Scene;

enum class Layer { Default, IgnoreRaycast };

// A node of a scene: a name, an active flag, a transform, components and children. It owns its
// components and children; the scene owns its root objects.
class SceneObject : public Tracked {
 public:
  SceneObject(std::string name, Scene& scene);
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  SceneObject* Parent() const { return parent_; }
  Layer GetLayer() const { return layer_; }
  void SetLayer(Layer layer) { layer_ = layer; }

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs the creation and when-enabled calls of what it activates before it returns.
  void SetActive(bool active);
  bool IsDestroyed() const { return pendingDestroy_; }
  // Whether the UI layout visits it: it or an object below it has held a component the layout
  // reads. It stays set when they go or move away (a visit too many, never an element missed).
  bool HasUiBelow() const { return uiBelow_; }
  // Asks that the first change of this object's world pose from now on (its own or one above
  // it) be listed in the engine's moved objects for the draw list (Engine::MovedObjects); `slot`
  // is the watcher's own note of where it caches what it read here. The watch ends with that
  // change.
  void WatchPose(std::uint32_t slot) const {
    WatchPose(PoseReader::DrawList);
    watchSlot_ = slot;
  }
  // The same for another reader, each reader's watch apart from the others'.
  void WatchPose(PoseReader reader) const {
    poseWatches_ |= static_cast<std::uint8_t>(1u << static_cast<unsigned>(reader));
  }
  std::uint32_t WatchSlot() const { return watchSlot_; }

  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  SceneObject* FindChild(std::string_view name) const;
  // "Line/Part0" below this object.
  SceneObject* FindPath(std::string_view path);
  // The path from the scene's root, "Result/Panel".
  std::string Path() const;

  // The one way to find a component of a type: the first, in the object's order, that is of
  // the type or derives from it; one destroyed this frame no longer counts.
  Component* FindComponent(TypeTest isA) const;
  template <class T>
  T* GetComponent() const {
    return As<T>(FindComponent(&IsA<T>));
  }
  // This object's and its descendants' components of type T, in hierarchy order. Code that
  // runs in play collects into a vector over the block pool, which takes nothing from the heap.
  template <class T, class Allocator = std::allocator<T*>>
  std::vector<T*, Allocator> GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*, Allocator> out;
    CollectComponents<T>(out, includeInactive);
    return out;
  }
  // The first of them, found without collecting the rest.
  template <class T>
  T* GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
      if (!c->destroyed_ && IsA<T>(*c)) return dynamic_cast<T*>(c.get());
    for (const auto& child : children_)
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  // Adds a component in code (tests, instantiation); it is created when the object is active.
  template <class T>
  T& AddComponent() {
    auto c = std::make_unique<T>();
    T& ref = *c;
    AttachComponent(std::move(c));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component);

  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  // Moves this object under another parent (nullptr: a root of its scene), keeping its world pose.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);

 private:
  friend class Engine;
  friend class Scene;
  friend class ObjectBuilder;
  friend class Transform;

  template <class T, class Allocator>
  void CollectComponents(std::vector<T*, Allocator>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (!c->destroyed_ && IsA<T>(*c)) out.push_back(As<T>(c.get()));
    for (const auto& child : children_) child->CollectComponents(out, includeInactive);
  }
  // A component that IsA<T> has already passed, as a T. A component class needs no second
  // type check (a check costs as much as the test, and layout and lookups make many a frame);
  // an interface does.
  template <class T>
  static T* As(Component* checked) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(checked);
    else
      return dynamic_cast<T*>(checked);
  }
  void RefreshActiveInHierarchy(bool parentActive);
  // Moves this object and everything below it to `scene` (a parent change across scenes).
  void SetSceneOfTree(Scene& scene);
  bool ParentActive() const;
  // The one place the parent link changes: the world pose below is worked out anew.
  void LinkParent(SceneObject* parent) {
    parent_ = parent;
    transform_.WorldChanged();
  }
  // Sets HasUiBelow here and above, and its scene's. One set has every object above it set, so
  // the climb ends at the first.
  void MarkUiBelow();
  // From the transform, whose world values here were just forgotten.
  void WorldPoseChanged();

  std::string name_;
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  Layer layer_ = Layer::Default;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  bool uiBelow_ = false;
  // A watch is a reader's bookkeeping, not the object's state: it may be set through a const
  // object.
  mutable std::uint8_t poseWatches_ = 0;  // a bit for each reader
  mutable std::uint32_t watchSlot_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace platform
