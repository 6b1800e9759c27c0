#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/object/Handle.h"
#include "platform/object/PoseReader.h"
#include "platform/object/Routine.h"
#include "platform/object/SceneHost.h"
#include "platform/object/SceneOperation.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UILayout.h"

namespace platform {

class Component;
class DataCatalog;
class DataErrors;
class Engine;
class PhysicsConfiguration;
class Scene;
class SceneObject;

// A subsystem stepped by the engine's frame (physics, for one).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  // Step 3 of the frame: advance by this much game time.
  virtual void Step(float deltaTime) = 0;
};

struct EngineSettings {
  // Reference screen the UI is laid out on; width follows the window's aspect.
  float screenWidth = 540;
  float screenHeight = 960;
  // Runs a physics world among the frame's systems; rigid bodies and colliders need one.
  bool physics = true;
  // The physics library's set-up the world runs on, shared with the worlds made before and after
  // on the same thread (it must outlive the engine); nullptr: the world makes its own.
  PhysicsConfiguration* physicsConfiguration = nullptr;
};

// Makes the physics world of an engine whose settings ask for one, on `shared` when it is not
// nullptr. The physics layer lies above the engine's, so the process's set-up hands the maker down
// (Engine::UsePhysics).
using PhysicsMaker = std::unique_ptr<FrameSystem> (*)(const Engine& engine,
                                                      PhysicsConfiguration* shared);

// Owns the loaded scenes and runs the frame in its fixed order: time, first-frame calls,
// physics, input, frame updates, routines, tweens, scene operations and destroys.
class Engine final : public Tracked, public SceneHost {
 public:
  Engine(const DataCatalog& data, EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Every engine made after the call whose settings run physics makes its world with `make`.
  // The process's set-up calls it once, before any engine exists; an engine that runs physics
  // with no maker set throws std::logic_error.
  static void UsePhysics(PhysicsMaker make);

  // Builds every scene and template once without running them; throws the first DataError, or
  // collects every one into `errors`.
  void CheckData(DataErrors* errors = nullptr);
  // The same check a part at a time (a scene or a template; parts 0 to DataCheckParts() - 1),
  // for a host that spreads it over frames.
  std::size_t DataCheckParts() const;
  void CheckDataPart(std::size_t part, DataErrors* errors = nullptr);

  // Frame 0: loads the first scene.
  void Start(std::string_view firstScene);
  void RunFrame(float rawDeltaTime);
  long Frame() const { return frame_; }

  Time& GetTime() { return time_; }
  float DeltaTime() const { return time_.DeltaTime(); }
  void SetTimeScale(float scale) { time_.SetTimeScale(scale); }
  float TimeScale() const { return time_.TimeScale(); }
  TweenManager& Tweens() { return tweens_; }
  RoutineScheduler& Routines() override { return routines_; }
  const DataCatalog& Data() const { return data_; }
  const EngineSettings& Settings() const { return settings_; }
  void SetScreenSize(float width, float height);

  // Scene management. Loads and unloads happen in the scene step of this frame.
  SceneOperationPtr LoadScene(std::string_view name);
  SceneOperationPtr LoadSceneAdditive(std::string_view name);
  SceneOperationPtr UnloadScene(std::string_view name);
  Scene* FindScene(std::string_view name) const;
  bool SetActiveScene(Scene* scene);
  Scene* ActiveScene() const;
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
  // The UI of the loaded scenes laid out on the reference screen: the one walk that says what is
  // drawn where, what a pointer there hits and where an element sits. The engine lays it out
  // afresh into the same storage on every call (no allocation once it has grown), so the layout
  // holds until the next call.
  const UILayout& LayOutUi() const;
  // The frame whose scene step last loaded a scene (0: the first scene's).
  long LastSceneLoadFrame() const { return lastLoadFrame_; }

  // Spawning is bounded, so that a template that spawns more of itself cannot eat the game:
  // past either bound Instantiate throws (an error line) and spawns nothing.
  static constexpr int kMaxSpawnsPerFrame = 64;
  static constexpr std::size_t kMaxLiveObjects = 20000;

  // Copies a template under a parent (nullptr: a root of the active scene) at a world pose.
  SceneObject& Instantiate(std::string_view templateName, SceneObject* parent, Vector3 position,
                           Quaternion rotation);
  // Destroyed at the end of the frame.
  void Destroy(SceneObject& object);
  std::size_t LiveObjectCount() const;

  // For the one reader that caches what it read of the scenes from frame to frame (the draw list
  // builder). The content version changes whenever objects come or go, move in or between trees or
  // turn active or inactive, a scene comes, goes or becomes the active one, or components come,
  // go, turn on or off or take their own materials: the reader's cache is then invalid.
  // Poses alone change in most frames, so they are told an object at a time: each object the
  // watcher watches (SceneObject::WatchPose) is listed at the first change of its world pose.
  std::uint64_t ContentVersion() const { return contentChanges_; }
  // Makes `watcher` the one whose watches are listed, with none listed yet. Watches set by a
  // former watcher are listed too: a watcher checks that each object listed is one it watches.
  void BeginPoseWatch(const void* watcher) const;
  bool IsPoseWatcher(const void* watcher) const { return poseWatcher_ == watcher; }
  std::span<const Handle<const SceneObject>> MovedObjects(
      PoseReader reader = PoseReader::DrawList) const {
    return moved_[static_cast<std::size_t>(reader)];
  }
  void ClearMovedObjects(PoseReader reader = PoseReader::DrawList) const {
    moved_[static_cast<std::size_t>(reader)].clear();
  }

  // Input, delivered in the input step of the next frame run.
  void QueuePointer(PointerEvent event) { input_.push_back(Input{false, event, false}); }
  void QueueFocus(bool focused) { input_.push_back(Input{true, {}, focused}); }

  void AddSystem(std::unique_ptr<FrameSystem> system) { systems_.push_back(std::move(system)); }
  template <class T>
  T* FindSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Timed callbacks for class-level code that has no component to own a routine (the outside
  // services' stand-ins). Each runs once in step 6, after the routines, in the first later
  // frame in which the game time summed since the call reaches `seconds`, in the order asked.
  void Schedule(float seconds, std::function<void()> callback);
  // A new empty root object of the active scene, live at once: components added to it get
  // their creation calls as they are added. Throws when no scene is loaded.
  SceneObject& CreateObject(std::string name);

  // What the scene trees tell their engine (SceneHost).
  Engine& GetEngine() override { return *this; }
  // The live count is counted again.
  void OnTreeChanged() override {
    ++treeChanges_;
    OnContentChanged();
  }
  void OnContentChanged() override { ++contentChanges_; }
  void OnWatchedPoseChanged(const SceneObject& object, std::uint8_t readers) override;
  void OnBecameActive(SceneObject& object) override;
  void OnBecameInactive(SceneObject& object) override;
  void OnComponentAttached(Component& component) override;
  void OnEnabledChanged(Component& component) override;

 private:
  struct Scheduled {
    long beganFrame;
    float seconds;
    float elapsed;
    std::function<void()> callback;
  };

  struct Input {
    bool isFocus;
    PointerEvent pointer;
    bool focused;
  };

  void CreateTree(SceneObject& object);
  void DisableTree(SceneObject& object);
  void CreateComponent(Component& component);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void DestroyTree(SceneObject& object);
  void RunFirstFrameCalls();
  void RunFrameUpdates();
  void DeliverInput();
  void DeliverPointer(const PointerEvent& event);
  void DeliverFocus(bool focused);
  void RunScheduled();
  void RunSceneOperations();
  void RunDestroys();
  void CompactComponents();
  void LoadNow(SceneOperation& op);
  void UnloadNow(Scene& scene);
  SceneObject* PointerTarget(float x, float y) const;
  // The loaded scenes from the bottom UI layer to the top, so a later one's UI lies on top. The
  // list is the engine's own, reused: it holds until the next call.
  std::span<const Scene* const> ScenesInUiOrder() const;

  const DataCatalog& data_;
  EngineSettings settings_;
  long frame_ = 0;
  long spawnFrame_ = -1;
  int spawnsInFrame_ = 0;
  long lastLoadFrame_ = 0;
  // LiveObjectCount walks the trees again only after they changed (it runs every frame of a
  // run with stats).
  std::uint64_t treeChanges_ = 0;
  mutable std::uint64_t countedAtChange_ = ~std::uint64_t{0};
  mutable std::size_t counted_ = 0;
  std::uint64_t contentChanges_ = 0;
  mutable const void* poseWatcher_ = nullptr;
  mutable std::array<std::vector<Handle<const SceneObject>>, kPoseReaders> moved_;
  Time time_;
  RoutineScheduler routines_;
  TweenManager tweens_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  // Reused by ScenesInUiOrder and LayOutUi, which run on every pointer down and for the
  // players' taps.
  mutable std::vector<const Scene*> uiOrder_;
  mutable UILayout uiLayout_;
  Handle<Scene> activeScene_;
  // From the block pool, like the operations themselves: a level's end takes no heap for them.
  std::vector<SceneOperationPtr, PoolAllocator<SceneOperationPtr>> operations_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  // Every created component, in creation order; those still to get their first-frame call; and
  // those that may have a frame update (one whose type has none leaves after its first call).
  // Gaps left by destroyed or finished components are closed at the end of the frame.
  std::vector<Component*> components_;
  std::vector<Component*> firstFramePending_;
  std::vector<Component*> frameUpdates_;
  bool componentsDirty_ = false;
  bool pendingDirty_ = false;
  bool updatesDirty_ = false;
  // A list emptied after each input step, so it keeps its room and queuing allocates nothing.
  std::vector<Input> input_;
  std::vector<std::pair<int, Handle<SceneObject>>> pointerTargets_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::vector<Scheduled> scheduled_;
};

}  // namespace platform
