/*
 * Finds objects by path from a scene's roots and moves ownership of root objects in and out,
 * telling the host after each change to the root list.
 */
#include "platform/object/Scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() = default;

SceneObject* Scene::FindPath(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != head || root->IsDestroyed()) continue;
    if (slash == std::string_view::npos) return root.get();
    // A miss here is not final: another root may share the name and hold the rest.
    if (SceneObject* found = root->FindPath(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> object) {
  object->LinkParent(nullptr);
  object->SetSceneOfTree(*this);
  if (object->uiBelow_) uiBelow_ = true;
  roots_.push_back(std::move(object));
  host_->OnTreeChanged();
  return *roots_.back();
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& object) {
  auto it =
      std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  // Moved out first, because erasing a slot that still owned the object would destroy it.
  auto out = std::move(*it);
  roots_.erase(it);
  host_->OnTreeChanged();
  return out;
}

}  // namespace platform
