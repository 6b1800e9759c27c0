#pragma once

// What the built-in players read: channels they hear, elements on screen they can touch.

#include <functional>
#include <optional>
#include <string_view>

#include "app/Autoplayer.h"
#include "events/IGameEventListener.h"
#include "game/ui/PointerDownButton.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UIRect.h"

namespace app::autoplay {

// Hears every raise of the named channel while it lives; does nothing when the data has no
// channel of that name and type.
template <class Channel, class T>
class ChannelWatch : public Quorvel::Event::IGameEventListener<T> {
 public:
  ChannelWatch(platform::Engine& engine, std::string_view name, std::function<void(T)> onRaise)
      : channel_(dynamic_cast<Channel*>(engine.Data().Assets().Find(name))),
        onRaise_(std::move(onRaise)) {
    if (channel_) channel_->RegisterListener(this);
  }
  ~ChannelWatch() override {
    if (channel_) channel_->UnregisterListener(this);
  }
  ChannelWatch(const ChannelWatch&) = delete;
  ChannelWatch& operator=(const ChannelWatch&) = delete;

  void OnEventRaised(T item) override { onRaise_(item); }

 private:
  Channel* channel_;
  std::function<void(T)> onRaise_;
};

// The first object below `object` (itself included) that is active and has a C.
template <class C>
platform::SceneObject* FindActiveWith(platform::SceneObject& object, std::string_view name = {}) {
  if (!object.IsActiveInHierarchy() || object.IsDestroyed()) return nullptr;
  if ((name.empty() || object.Name() == name) && object.GetComponent<C>()) return &object;
  for (const auto& child : object.Children())
    if (platform::SceneObject* found = FindActiveWith<C>(*child, name)) return found;
  return nullptr;
}

template <class C>
platform::SceneObject* FindActiveWith(const platform::Scene& scene, std::string_view name = {}) {
  for (const auto& root : scene.Roots())
    if (platform::SceneObject* found = FindActiveWith<C>(*root, name)) return found;
  return nullptr;
}

template <class C>
platform::SceneObject* FindActiveWith(const platform::Engine& engine, std::string_view name = {}) {
  for (const auto& scene : engine.Scenes())
    if (platform::SceneObject* found = FindActiveWith<C>(*scene, name)) return found;
  return nullptr;
}

// A pointer event at the middle of a UI element, in screen fractions.
inline platform::PointerEvent PointerAt(const platform::Engine& engine,
                                        const platform::SceneObject& element,
                                        platform::PointerEvent::Kind kind, int pointer) {
  platform::PointerEvent event;
  event.kind = kind;
  event.pointer = pointer;
  if (const auto* ui = element.GetComponent<platform::UIRect>()) {
    const float w = engine.Settings().screenWidth;
    const float h = engine.Settings().screenHeight;
    const platform::ScreenRect r = ui->ScreenRectOn(w, h);
    event.x = (r.left + r.right) / 2 / w;
    event.y = (r.top + r.bottom) / 2 / h;
  }
  return event;
}

// A player of a tap station: when the station in a level's scene is ready for a tap (and no
// start prompt shows), it taps the level's "TouchArea" and lifts the finger in the next frame.
template <class Station>
class TapPlayer : public Autoplayer {
 public:
  void BeforeFrame(platform::Engine& engine, long) final {
    if (lift_) {
      engine.QueuePointer(*lift_);
      lift_.reset();
      return;
    }
    for (const auto& scene : engine.Scenes()) {
      platform::SceneObject* station = FindActiveWith<Station>(*scene);
      platform::SceneObject* touch = FindActiveWith<PointerDownButton>(*scene, "TouchArea");
      if (!station || !touch || FindActiveWith<platform::Button>(*scene, "StartUI")) continue;
      if (!ShouldTap(*scene, *station)) continue;
      engine.QueuePointer(PointerAt(engine, *touch, platform::PointerEvent::Kind::Down, pointer_));
      lift_ = PointerAt(engine, *touch, platform::PointerEvent::Kind::Up, pointer_);
      return;
    }
  }

 protected:
  explicit TapPlayer(int pointer) : pointer_(pointer) {}
  virtual bool ShouldTap(const platform::Scene& scene, const platform::SceneObject& station) = 0;

 private:
  int pointer_;
  std::optional<platform::PointerEvent> lift_;
};

}  // namespace app::autoplay
