#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/Handle.h"
#include "platform/object/SceneHost.h"
#include "platform/object/SceneObject.h"

namespace platform {

// A loaded scene: it owns its root objects.
class Scene : public Tracked {
 public:
  Scene(std::string name, SceneHost& host)
      : name_(std::move(name)), host_(&host), engine_(&host.GetEngine()) {}
  ~Scene() override;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }
  SceneHost& Host() const { return *host_; }
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  // "Line/Part0" from the scene's root; nullptr when nothing has that path.
  SceneObject* FindPath(std::string_view path) const;
  // Whether creation calls run as objects are added (false while the scene is being built).
  bool IsLive() const { return live_; }
  // The scene's UI lies above that of every scene with a lower layer, in drawing and for
  // touches; scenes of one layer stack in load order.
  int UiLayer() const { return uiLayer_; }
  void SetUiLayer(int layer) { uiLayer_ = layer; }
  // Whether the UI layout visits the scene: one of its objects has had a component the layout
  // reads (as SceneObject::HasUiBelow, it stays set).
  bool HasUiBelow() const { return uiBelow_; }

  SceneObject& AddRoot(std::unique_ptr<SceneObject> object);

 private:
  friend class Engine;
  friend class SceneObject;
  std::unique_ptr<SceneObject> TakeRoot(SceneObject& object);

  std::string name_;
  SceneHost* host_;
  Engine* engine_;
  bool live_ = false;
  int uiLayer_ = 0;
  bool uiBelow_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace platform
