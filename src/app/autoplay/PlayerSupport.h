#pragma once

// What the built-in players read: channels they hear, elements on screen they can touch.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/Autoplayer.h"
#include "app/autoplay/Hand.h"
#include "events/IGameEventListener.h"
#include "game/ui/InputHandler.h"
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

// Objects that carry a C (and have the given name, if one is given), found once when the loaded
// scenes change and cached as checked handles, inactive ones too: each frame only asks which of
// them is active now. The order is the scene's hierarchy order, so the first active one is the
// object a search of the tree would find.
template <class C>
class Found {
 public:
  void Collect(const platform::SceneObject& object, std::string_view name = {}) {
    if (object.IsDestroyed()) return;
    if (name.empty() || object.Name() == name)
      if (C* component = object.GetComponent<C>())
        entries_.push_back({platform::Handle<const platform::SceneObject>(&object),
                            platform::Handle<C>(component)});
    for (const auto& child : object.Children()) Collect(*child, name);
  }
  void Collect(const platform::Scene& scene, std::string_view name = {}) {
    for (const auto& root : scene.Roots()) Collect(*root, name);
  }
  // The component of the first one whose object still lives, active or not.
  C* FirstAny() const {
    for (const Entry& e : entries_)
      if (e.object && e.component) return e.component.Get();
    return nullptr;
  }
  // Each component found whose object still lives, active or not.
  template <class F>
  void ForEachAny(F&& visit) const {
    for (const Entry& e : entries_)
      if (e.object && e.component) visit(*e.component.Get());
  }

  // The component of the first one active in the hierarchy now, or nullptr.
  C* FirstActive() const {
    for (const Entry& e : entries_)
      if (Live(e)) return e.component.Get();
    return nullptr;
  }
  // Each component whose object is active in the hierarchy now, in hierarchy order.
  template <class F>
  void ForEachActive(F&& visit) const {
    for (const Entry& e : entries_)
      if (Live(e)) visit(*e.component.Get());
  }

 private:
  struct Entry {
    platform::Handle<const platform::SceneObject> object;
    platform::Handle<C> component;
  };
  static bool Live(const Entry& e) {
    const platform::SceneObject* object = e.object.Get();
    return object && e.component && object->IsActiveInHierarchy() && !object->IsDestroyed();
  }

  std::vector<Entry> entries_;
};

// What a player looks up in each loaded scene (a Bundle with Bind(const Scene&)), cached in the
// engine's scene order until the set of loaded scenes changes.
template <class Bundle>
class PerScene {
 public:
  // Binds again when the loaded scenes are not the ones bound (the cache is invalid); true when it
  // did.
  bool Refresh(const platform::Engine& engine) {
    const auto& scenes = engine.Scenes();
    bool same = scenes.size() == bound_.size();
    for (std::size_t i = 0; same && i < scenes.size(); ++i)
      same = bound_[i].scene.Get() == scenes[i].get();
    if (same) return false;
    bound_.clear();
    for (const auto& scene : scenes) {
      bound_.push_back({platform::Handle<platform::Scene>(scene.get()), Bundle{}});
      bound_.back().bundle.Bind(*scene);
    }
    return true;
  }

  struct Bound {
    platform::Handle<platform::Scene> scene;
    Bundle bundle;
  };
  const std::vector<Bound>& All() const { return bound_; }

 private:
  std::vector<Bound> bound_;
};

// What a player of a hold station watches in a scene: the station, the touch area, the start
// prompt, and one more thing of its own (Extra).
template <class Station, class Extra>
struct HoldSight {
  Found<Station> station;
  Found<InputHandler> touch;
  Found<platform::Button> startPrompt;
  Found<Extra> extra;
  void Bind(const platform::Scene& scene) {
    station.Collect(scene);
    touch.Collect(scene);
    startPrompt.Collect(scene, "StartUI");
    extra.Collect(scene);
  }
};

// The first scene whose station is in play, with what the player watches there; nullptr when
// no scene has one.
template <class Sight>
platform::Scene* SceneInPlay(const PerScene<Sight>& scenes, const Sight*& sight) {
  for (const auto& bound : scenes.All()) {
    if (!bound.bundle.station.FirstActive()) continue;
    sight = &bound.bundle;
    return bound.scene.Get();
  }
  return nullptr;
}

// A pointer event at the middle of a UI element, in screen fractions.
inline platform::PointerEvent PointerAt(const platform::Engine& engine,
                                        const platform::SceneObject& element,
                                        platform::PointerEvent::Kind kind, int pointer) {
  platform::PointerEvent event;
  event.kind = kind;
  event.pointer = pointer;
  // Where the element is drawn, which is where it is hit.
  const platform::UILayout& layout = engine.LayOutUi();
  if (const platform::UIElement* ui = layout.Find(element)) {
    const platform::ScreenRect& r = ui->onScreen;
    event.x = (r.left + r.right) / 2 / engine.Settings().screenWidth;
    event.y = (r.top + r.bottom) / 2 / engine.Settings().screenHeight;
  }
  return event;
}

// A press at the middle of a UI element and the lift that ends it, where the press is: one
// layout of the screen for both.
struct Touch {
  platform::PointerEvent down;
  platform::PointerEvent up;
};
inline Touch TouchAt(const platform::Engine& engine, const platform::SceneObject& element,
                     int pointer) {
  Touch touch{PointerAt(engine, element, platform::PointerEvent::Kind::Down, pointer), {}};
  touch.up = touch.down;
  touch.up.kind = platform::PointerEvent::Kind::Up;
  return touch;
}

// What a player remembers of things that move, to tell where they will be: each thing's value
// in the frame it was last seen. A thing seen in the frame before moves on at that rate. The keys
// only tell things apart and are never followed.
template <class Key>
class Motion {
 public:
  // The value `lead` seconds ahead of `now`, and remembers `now` for the next frame.
  float Ahead(const Key* key, float now, float lead, const platform::Engine& engine) {
    const long frame = engine.Frame();
    if (frame != frame_) {
      // What went unseen a whole frame has no rate to go on: forget it.
      std::erase_if(seen_, [frame](const Seen& s) { return s.frame < frame - 1; });
      frame_ = frame;
    }
    for (Seen& s : seen_)
      if (s.key == key) {
        const bool fresh = s.frame == frame - 1 && engine.DeltaTime() > 0;
        const float ahead = fresh ? now + (now - s.value) / engine.DeltaTime() * lead : now;
        s = {key, now, frame};
        return ahead;
      }
    seen_.push_back({key, now, frame});
    return now;
  }

 private:
  struct Seen {
    const Key* key;
    float value;
    long frame;
  };
  std::vector<Seen> seen_;
  long frame_ = -1;
};

// A player of a tap station: when the station in a level's scene is ready for a tap (and no
// start prompt shows), it taps the level's "TouchArea" and lifts the finger in the next frame; a
// tap decided on is made even if the moment has passed. The moment is one the player sees
// coming, so a human hand taps early or late by its aim error: early by asking the station's
// player whether the moment comes within that lead, late by waiting it out.
// Station is the station's component; Sight is what the player watches in a scene, bound once
// per scene load with Bind(const Scene&).
template <class Station, class Sight>
class TapPlayer : public Autoplayer {
 public:
  void BeforeFrame(platform::Engine& engine, long frame) final {
    if (lift_) {
      engine.QueuePointer(*lift_);
      lift_.reset();
      return;
    }
    scenes_.Refresh(engine);
    for (const auto& bound : scenes_.All()) {
      const Lookups& in = bound.bundle;
      Station* station = in.station.FirstActive();
      PointerDownButton* touch = in.touch.FirstActive();
      if (!station || !touch || in.startPrompt.FirstActive()) continue;
      if (tapAt_ < 0) {
        if (!aim_) aim_ = hand_->AimError();
        const float lead = *aim_ < 0 ? static_cast<float>(-*aim_) : 0.0f;
        if (!ShouldTap(in.sight, *station, lead, engine)) continue;
        const double late = *aim_ > 0 ? *aim_ : 0.0;
        tapAt_ = frame + std::lround(std::min(late, 3600.0) / engine.DeltaTime());
      }
      if (frame < tapAt_) return;
      tapAt_ = -1;
      aim_.reset();
      const Touch tap = TouchAt(engine, touch->Object(), pointer_);
      engine.QueuePointer(tap.down);
      lift_ = tap.up;
      return;
    }
    // Nothing left to tap on: a tap decided on is dropped.
    tapAt_ = -1;
  }

 protected:
  TapPlayer(int pointer, Hand& hand) : pointer_(pointer), hand_(&hand) {}
  // Whether the moment to tap comes within `lead` seconds from now (0: it is now); asked every
  // frame while the station waits for a tap.
  virtual bool ShouldTap(const Sight& sight, const Station& station, float lead,
                         const platform::Engine& engine) = 0;

 private:
  struct Lookups {
    Found<Station> station;
    Found<PointerDownButton> touch;
    Found<platform::Button> startPrompt;
    Sight sight;
    void Bind(const platform::Scene& scene) {
      station.Collect(scene);
      touch.Collect(scene, "TouchArea");
      startPrompt.Collect(scene, "StartUI");
      sight.Bind(scene);
    }
  };

  int pointer_;
  Hand* hand_;
  // The hand's aim error for the next tap, drawn when the player starts waiting for it.
  std::optional<double> aim_;
  // The frame of the tap decided on; -1 while none is.
  long tapAt_ = -1;
  PerScene<Lookups> scenes_;
  std::optional<platform::PointerEvent> lift_;
};

}  // namespace app::autoplay
