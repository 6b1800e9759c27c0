/*
 * Keeps the object tree consistent while objects and components are added, moved, switched on or
 * off and looked up. Activity is held twice: an object's own switch, and a derived flag that
 * combines it with the parent's. SetActive and SetParent refresh the derived flags down the tree
 * before the host hears that an object became active or inactive, and only a live scene makes
 * those calls.
 */
#include "platform/object/SceneObject.h"

#include <algorithm>
#include <utility>

#include "platform/base/Assert.h"
#include "platform/base/Trace.h"
#include "platform/object/Scene.h"
#include "platform/object/TypeInfo.h"

namespace platform {

SceneObject::SceneObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children go before components so nothing below outlives what it hangs from.
  children_.clear();
  components_.clear();
}

bool SceneObject::ParentActive() const {
  return !parent_ || parent_->activeInHierarchy_;
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  if (Trace::Enabled()) Trace::Line("active", Path() + " " + Trace::Format(active));
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  scene_->Host().OnContentChanged();
  if (!scene_->IsLive()) {
    RefreshActiveInHierarchy(ParentActive());
    return;
  }
  // Only a change of the derived flag is announced. Switching on under an inactive parent sets
  // just the own switch, which a later refresh from above picks up.
  if (active && !wasActive && ParentActive()) {
    RefreshActiveInHierarchy(true);
    scene_->Host().OnBecameActive(*this);
  } else if (!active && wasActive) {
    RefreshActiveInHierarchy(false);
    scene_->Host().OnBecameInactive(*this);
  }
}

void SceneObject::SetSceneOfTree(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneOfTree(scene);
}

Component* SceneObject::FindComponent(TypeTest isA) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && isA(*c)) return c.get();
  return nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->Name() == name && !child->pendingDestroy_) return child.get();
  return nullptr;
}

// Follows the first matching child at each step and does not back up to a namesake. "Line/Part0"
// steps to Line, then to Part0; an empty path gives this object itself.
SceneObject* SceneObject::FindPath(std::string_view path) {
  SceneObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    at = at->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::WorldPoseChanged() {
  if (poseWatches_ == 0) return;
  // The bits are cleared before the host runs, so a watch set again during the call is kept.
  scene_->Host().OnWatchedPoseChanged(*this, std::exchange(poseWatches_, 0));
}

void SceneObject::MarkUiBelow() {
  for (SceneObject* at = this; !at->uiBelow_; at = at->parent_) {
    at->uiBelow_ = true;
    if (!at->parent_) {
      at->scene_->uiBelow_ = true;
      return;
    }
  }
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  if (!component->type_) component->type_ = TypeRegistry::Instance().Find(typeid(*component));
  components_.push_back(std::move(component));
  Component& added = *components_.back();
  if (added.forUiLayout_) MarkUiBelow();
  scene_->Host().OnContentChanged();
  if (scene_->IsLive()) scene_->Host().OnComponentAttached(added);
  return added;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  child->LinkParent(this);
  child->SetSceneOfTree(*scene_);
  if (child->uiBelow_) MarkUiBelow();
  children_.push_back(std::move(child));
  scene_->Host().OnTreeChanged();
  SceneObject& added = *children_.back();
  // Only sets the flags; SetParent compares before and after and tells the host.
  added.RefreshActiveInHierarchy(activeInHierarchy_);
  return added;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  // Read before the links change: the flag and the world pose both derive from the old parent.
  const bool wasActive = activeInHierarchy_;
  const Vector3 position = transform_.Position();
  const Quaternion rotation = transform_.Rotation();
  std::unique_ptr<SceneObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& c) { return c.get() == this; });
    TF_ASSERT(it != siblings.end(), "an object is among its parent's children");
    // Holds ownership between the two lists; erasing a slot that still owned this object would
    // delete it during its own call.
    self = std::move(*it);
    siblings.erase(it);
    scene_->Host().OnTreeChanged();
  } else {
    self = scene_->TakeRoot(*this);
    TF_ASSERT(self != nullptr, "an object without a parent is one of its scene's roots");
  }
  if (parent) {
    parent->AddChild(std::move(self));
  } else {
    scene_->AddRoot(std::move(self));
  }
  // World scale is not restored, so it follows the new parent. Without keepWorldPose the local
  // values stay and the world pose follows too.
  if (keepWorldPose) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
  }
  // AddRoot leaves the active flags alone, so a move to the roots needs this refresh.
  RefreshActiveInHierarchy(ParentActive());
  if (!scene_->IsLive()) return;
  if (activeInHierarchy_ && !wasActive) scene_->Host().OnBecameActive(*this);
  if (!activeInHierarchy_ && wasActive) scene_->Host().OnBecameInactive(*this);
}

}  // namespace platform
