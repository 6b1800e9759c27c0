/*
 * Drives the scenes, objects and components of one engine, frame by frame. Start loads the first
 * scene at once; from then on RunFrame goes through its stages in a fixed order, and the loads,
 * unloads and destroys asked for meanwhile sit in queues until near its end. Created components
 * are listed in arrays that are walked while component calls create or destroy others, so a
 * removed entry becomes null and the gaps are closed as the frame's last step. The data checks
 * build scenes and templates into scratch scenes that never join the engine's own.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <stdexcept>

#include "platform/base/Assert.h"
#include "platform/base/Boundary.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/UILayout.h"

namespace platform {

namespace {
// Set once by the process's set-up and read by every engine made after, on any thread.
std::atomic<PhysicsMaker> physicsMaker{nullptr};
}  // namespace

void Engine::UsePhysics(PhysicsMaker make) {
  physicsMaker = make;
}

Engine::Engine(const DataCatalog& data, EngineSettings settings)
    : data_(data), settings_(settings) {
  // Room for more than a shipped frame moves, so that listing allocates nothing in play.
  for (auto& moved : moved_) moved.reserve(512);
  if (!settings_.physics) return;
  // Read once into a local, so the pointer tested for null is the one called, even if another
  // thread sets it meanwhile.
  const PhysicsMaker make = physicsMaker;
  if (!make)
    throw std::logic_error(
        "this engine runs physics, but the process's set-up named no maker of its world "
        "(Engine::UsePhysics)");
  AddSystem(make(*this, settings_.physicsConfiguration));
}

// Each unload takes its scene off the list, so the loop ends, and the scene loaded last goes
// first.
Engine::~Engine() {
  // Scenes go first, while the systems their components may talk to still exist.
  // Teardown is not a scene operation the trace reports.
  const Trace::Muted quiet;
  while (!scenes_.empty()) UnloadNow(*scenes_.back());
}

void Engine::CheckData(DataErrors* errors) {
  for (std::size_t part = 0; part < DataCheckParts(); ++part) CheckDataPart(part, errors);
}

std::size_t Engine::DataCheckParts() const {
  return data_.SceneDefs().size() + data_.TemplateDefs().size();
}

// Parts number the scenes first and the templates after them: with 3 scenes and 2 templates, parts
// 0 to 2 are scenes and part 4 is the template at index 1. The part must be below
// DataCheckParts(), as nothing here checks it before stepping the iterator.
void Engine::CheckDataPart(std::size_t part, DataErrors* errors) {
  const auto& scenes = data_.SceneDefs();
  if (part >= scenes.size()) {
    const auto& [name, def] =
        *std::next(data_.TemplateDefs().begin(), static_cast<std::ptrdiff_t>(part - scenes.size()));
    if (!def.readable) return;
    // Building here makes the objects but gives no creation calls, because CreateTree is never run
    // on a scratch scene.
    Scene scratch(name, *this);
    DataErrors::Guard(errors, [&, &def = def] {
      ObjectBuilder(data_, scratch, errors).BuildTemplate(def.object, def.file);
    });
    return;
  }
  const auto& [name, def] = *std::next(scenes.begin(), static_cast<std::ptrdiff_t>(part));
  if (!def.readable) return;
  Scene scratch(name, *this);
  if (def.variantOf.empty()) {
    DataErrors::Guard(errors, [&, &def = def] {
      ObjectBuilder(data_, scratch, errors).BuildScene(def.data, def.file);
    });
    return;
  }
  // A variant's errors are placed in its own file; one it shares with the scene it varies is
  // that scene's to report.
  DataErrors found;
  DataErrors::Guard(&found, [&, &def = def] {
    ObjectBuilder(data_, scratch, &found).BuildScene(def.data, def.file);
  });
  // The scene it varies is built again only to tell shared errors apart, so a sound variant
  // costs the check no second build.
  DataErrors inBase;
  if (const SceneDef* base = data_.FindScene(def.variantOf);
      !found.All().empty() && base && base->readable) {
    // Built under the variant's file name, as the variant itself was, so that a shared error is
    // not told apart by the file name alone.
    Scene baseScratch(base->name, *this);
    DataErrors::Guard(&inBase, [&, &def = def] {
      ObjectBuilder(data_, baseScratch, &inBase).BuildScene(base->data, def.file);
    });
  }
  for (const DataError& e : found.All()) {
    const DataError placed = def.Placed(e);
    // An error that Placed moves to another path is the variant's own and is reported. One whose
    // path stays is dropped only when the base's build gave an error with the same path and the
    // same reason.
    bool shared = placed.Path() == e.Path();
    if (shared) {
      shared = false;
      for (const DataError& b : inBase.All())
        shared = shared || (b.Path() == e.Path() && b.Reason() == e.Reason());
    }
    if (!shared) DataErrors::Report(errors, placed);
  }
}

// Nothing is laid out here: LayOutUi reads the size each time it runs, so the next layout uses the
// new one.
void Engine::SetScreenSize(float width, float height) {
  settings_.screenWidth = width;
  settings_.screenHeight = height;
}

// ---- lifecycle ----

void Engine::CreateComponent(Component& c) {
  TF_ASSERT(!c.created_, "a component gets one creation call");
  c.created_ = true;
  c.createdFrame_ = frame_;
  // The slots record where the component stands in each of the three lists, so DestroyTree can
  // clear its entries without a search. They hold only as long as CompactComponents renews them
  // whenever entries move.
  c.engineSlot_ = components_.size();
  components_.push_back(&c);
  c.pendingSlot_ = firstFramePending_.size();
  firstFramePending_.push_back(&c);
  c.updateSlot_ = frameUpdates_.size();
  frameUpdates_.push_back(&c);
  // Called after the listing, so components that OnCreate attaches come later in the lists than
  // this one.
  Guard([&] { c.OnCreate(); });
}

void Engine::EnableComponent(Component& c) {
  // Calls come in pairs: a reload or a show by an earlier creation call must not enable twice.
  if (c.enabledCalled_) return;
  // Set before the call, so that if OnEnabled hides its own object, DisableComponent finds the
  // flag and gives the matching OnDisabled.
  c.enabledCalled_ = true;
  Guard([&] { c.OnEnabled(); });
}

void Engine::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  Guard([&] { c.OnDisabled(); });
}

void Engine::CreateTree(SceneObject& object) {
  // Checked afresh: a creation call above may have deactivated this object.
  if (!object.IsActiveInHierarchy() || object.IsDestroyed()) return;
  // Walked by index with the size read each time, since a creation call may attach more
  // components. Those were already created and enabled as they were attached, and the flags keep
  // them from a second call.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    // A when-enabled call may have hidden the object too.
    if (!object.IsActiveInHierarchy()) return;
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    // An object shown again has components created earlier; they get only the enabled call.
    const bool fresh = !c.created_;
    if (fresh) CreateComponent(c);
    if (!object.IsActiveInHierarchy()) return;
    if (c.enabled_) EnableComponent(c);
  }
  // Children come after the object's own components, so a parent's creation calls have run before
  // its children's. Inactive children are turned away at the top of their own call and wait until
  // they are shown.
  for (std::size_t i = 0; i < object.children_.size(); ++i) CreateTree(*object.children_[i]);
}

void Engine::DisableTree(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // A component never created has had no calls, so there is nothing to pair or stop.
    if (!c.created_ || c.destroyed_) continue;
    // Hiding an object ends its components' routines. Switching off one component goes through
    // OnEnabledChanged, which does not stop them.
    c.StopAllRoutines();
    DisableComponent(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    // The child's own flag is asked because below an inactive object the hierarchy's answer would
    // be no for every child. A child hidden by itself is passed over with its whole subtree.
    if (object.children_[i]->IsActiveSelf()) DisableTree(*object.children_[i]);
  }
}

void Engine::OnBecameActive(SceneObject& object) {
  CreateTree(object);
}

void Engine::OnBecameInactive(SceneObject& object) {
  DisableTree(object);
}

void Engine::OnComponentAttached(Component& c) {
  // On an inactive object the creation call waits for CreateTree, which runs when the object
  // becomes active.
  if (!c.object_->IsActiveInHierarchy()) return;
  CreateComponent(c);
  // Both conditions are read after OnCreate, which may have switched the component off or hidden
  // its object.
  if (c.enabled_ && c.object_->IsActiveInHierarchy()) EnableComponent(c);
}

void Engine::OnEnabledChanged(Component& c) {
  if (!c.object_->IsActiveInHierarchy() || c.destroyed_) return;
  if (c.enabled_) {
    EnableComponent(c);
  } else {
    DisableComponent(c);
  }
}

// Gives the closing calls from the deepest children upward and marks everything destroyed, but
// frees nothing. The caller takes the object or scene out of its owner afterwards.
void Engine::DestroyTree(SceneObject& object) {
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyTree(*object.children_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.StopAllRoutines();
    // Only a created component is told of its end, with OnDisabled before OnDestroy so that its
    // enable calls stay paired.
    if (c.created_) {
      DisableComponent(c);
      Guard([&] { c.OnDestroy(); });
    }
    c.destroyed_ = true;
    TF_ASSERT(
        !c.created_ || (c.engineSlot_ < components_.size() && components_[c.engineSlot_] == &c),
        "a created component keeps its place in the engine's list until it is destroyed");
    if (c.engineSlot_ < components_.size() && components_[c.engineSlot_] == &c) {
      // Cleared rather than erased: a loop further up the stack may be walking this list by index,
      // and erasing would make it skip a component.
      components_[c.engineSlot_] = nullptr;
      componentsDirty_ = true;
    }
    // The pointer is compared as well as the range, since this slot can be out of date: the entry
    // is cleared once the first-frame call is given, and after compaction another component may
    // stand at that index.
    if (c.pendingSlot_ < firstFramePending_.size() && firstFramePending_[c.pendingSlot_] == &c) {
      firstFramePending_[c.pendingSlot_] = nullptr;
      pendingDirty_ = true;
    }
    if (c.updateSlot_ < frameUpdates_.size() && frameUpdates_[c.updateSlot_] == &c) {
      frameUpdates_[c.updateSlot_] = nullptr;
      updatesDirty_ = true;
    }
  }
  // Set on every object of the tree, so that a Destroy for one of them during or after these calls
  // does nothing more.
  object.pendingDestroy_ = true;
  OnContentChanged();
}

// ---- frame ----

void Engine::Start(std::string_view firstScene) {
  frame_ = 0;
  routines_.SetFrame(0);
  tweens_.SetFrame(0);
  auto op =
      std::make_shared<SceneOperation>(SceneOperation::Kind::LoadSingle, std::string(firstScene));
  // Run directly, not queued and not inside Guard, so a data error in the first scene reaches the
  // caller of Start.
  LoadNow(*op);
  op->MarkDone(0);
}

// First-frame calls come before the systems, input and updates, so a component has had its
// OnFirstFrame before its first OnFrame. Scene operations and destroys come late, so an object
// given to Destroy during the updates stays whole through the routines, scheduled callbacks and
// tweens of that frame.
void Engine::RunFrame(float rawDeltaTime) {
  ++frame_;
  routines_.SetFrame(frame_);
  tweens_.SetFrame(frame_);
  time_.BeginFrame(rawDeltaTime);
  RunFirstFrameCalls();
  for (auto& system : systems_) {
    FrameSystem* s = system.get();
    Guard([&] { s->Step(time_.DeltaTime()); });
  }
  DeliverInput();
  RunFrameUpdates();
  routines_.ResumeReady(frame_, time_.DeltaTime());
  RunScheduled();
  tweens_.Update(frame_, time_.DeltaTime());
  RunSceneOperations();
  RunDestroys();
  // Last, when no walk over the component lists is under way and entries can change places.
  CompactComponents();
}

void Engine::RunFirstFrameCalls() {
  // Those created by the calls run now wait for the next frame.
  const std::size_t count = firstFramePending_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = firstFramePending_[i];
    // A component created in frame 5 gets its call in frame 6 at the earliest. One that is
    // inactive or disabled keeps its entry and is asked again each frame.
    if (!c || c->createdFrame_ >= frame_ || !c->IsActiveAndEnabled()) continue;
    // Marked and taken off the list before the call, so it is given once even if it throws. The
    // component's updates can then begin in this same frame.
    c->firstFrameDone_ = true;
    firstFramePending_[i] = nullptr;
    pendingDirty_ = true;
    Guard([c] { c->OnFirstFrame(); });
  }
}

void Engine::RunFrameUpdates() {
  const std::size_t count = frameUpdates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = frameUpdates_[i];
    if (!c || !c->firstFrameDone_ || !c->IsActiveAndEnabled()) continue;
    Guard([c] { c->OnFrame(); });
    // Looked at only after OnFrame has run, so a component gets at least one update before it can
    // be dropped here. CreateComponent lists each component once, so hiding and showing a dropped
    // one does not bring it back.
    if (!c->hasFrameUpdate_ && frameUpdates_[i] == c) {
      frameUpdates_[i] = nullptr;
      updatesDirty_ = true;
    }
  }
}

void Engine::DeliverInput() {
  // What a delivery queues is delivered in this step too, after what was there before it.
  for (std::size_t i = 0; i < input_.size(); ++i) {
    // A copy, because a handler may queue more input and the growing list could move the element a
    // reference stood for.
    const Input in = input_[i];
    if (in.isFocus)
      DeliverFocus(in.focused);
    else
      DeliverPointer(in.pointer);
  }
  input_.clear();
}

void Engine::DeliverFocus(bool focused) {
  // Components created by these calls lie past the count and are not told of this change.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->IsActiveAndEnabled()) continue;
    Guard([&] { c->OnFocusChanged(focused); });
  }
}

SceneObject* Engine::PointerTarget(float x, float y) const {
  return LayOutUi().HitTest(x, y);
}

// Lays out afresh on each call and returns the engine's one layout, so the next call overwrites
// what an earlier reference shows.
const UILayout& Engine::LayOutUi() const {
  uiLayout_.LayOut(ScenesInUiOrder(), settings_.screenWidth, settings_.screenHeight);
  return uiLayout_;
}

std::span<const Scene* const> Engine::ScenesInUiOrder() const {
  // The span returned views this reused buffer and holds only until the next call. Scenes loaded
  // with layers 0, 2, 1 come out as 0, 1, 2; equal layers are not swapped, so the later loaded
  // stays after.
  uiOrder_.clear();
  for (const auto& scene : scenes_) uiOrder_.push_back(scene.get());
  // Few scenes: an insertion sort keeps load order within a layer and, unlike a stable sort,
  // needs no buffer.
  for (std::size_t i = 1; i < uiOrder_.size(); ++i)
    for (std::size_t j = i; j > 0 && uiOrder_[j - 1]->UiLayer() > uiOrder_[j]->UiLayer(); --j)
      std::swap(uiOrder_[j - 1], uiOrder_[j]);
  return uiOrder_;
}

void Engine::DeliverPointer(const PointerEvent& event) {
  SceneObject* target = nullptr;
  if (event.kind == PointerEvent::Kind::Down) {
    // Pointer positions are fractions of the screen: x = 0.5 on a width of 1080 is tested at 540.
    target = PointerTarget(event.x * settings_.screenWidth, event.y * settings_.screenHeight);
    // Forgets an earlier press of this pointer that had no release. It comes before the test for a
    // target, so a press on nothing cannot leave the old object to receive the next release.
    std::erase_if(pointerTargets_, [&](const auto& p) { return p.first == event.pointer; });
    if (!target) return;
    pointerTargets_.emplace_back(event.pointer, Handle<SceneObject>(target));
  } else {
    // A release goes to the object that was pressed, wherever the pointer is now. Without a
    // remembered press it is ignored, as it is when that object has gone.
    auto it = std::find_if(pointerTargets_.begin(), pointerTargets_.end(),
                           [&](const auto& p) { return p.first == event.pointer; });
    if (it == pointerTargets_.end()) return;
    target = it->second.Get();
    pointerTargets_.erase(it);
    if (!target) return;
  }
  // Tested before each step, so the loop stops if a handler causes the target to be freed.
  const Handle<SceneObject> guard(target);
  for (std::size_t i = 0; i < target->Components().size() && guard; ++i) {
    Component* c = target->Components()[i].get();
    auto* handler = dynamic_cast<IPointerHandler*>(c);
    if (!handler || !c->IsActiveAndEnabled()) continue;
    if (event.kind == PointerEvent::Kind::Down)
      Guard([&] { handler->OnPointerDown(event); });
    else
      Guard([&] { handler->OnPointerUp(event); });
  }
}

// The frame of the request does not count, so even 0 seconds waits for the next frame. Asked for
// in frame 10 with 0.25 seconds and frames of 0.1, the callback has waited 0.1, 0.2 and 0.3 after
// frames 11, 12 and 13, and runs in 13.
void Engine::Schedule(float seconds, std::function<void()> callback) {
  scheduled_.push_back(Scheduled{frame_, seconds, 0, std::move(callback)});
}

void Engine::RunScheduled() {
  // Callbacks scheduled by the ones run now begin counting in this frame, so they wait.
  const std::size_t count = scheduled_.size();
  std::vector<std::function<void()>> due;
  std::vector<Scheduled> waiting;
  for (std::size_t i = 0; i < count; ++i) {
    Scheduled& s = scheduled_[i];
    if (s.beganFrame < frame_) s.elapsed += time_.DeltaTime();
    if (s.beganFrame < frame_ && s.elapsed >= s.seconds)
      due.push_back(std::move(s.callback));
    else
      waiting.push_back(std::move(s));
  }
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(count));
  // The ones still waiting go back in front in their old order, so callbacks due in the same frame
  // run in the order they were scheduled, whatever their delays.
  scheduled_.insert(scheduled_.begin(), std::make_move_iterator(waiting.begin()),
                    std::make_move_iterator(waiting.end()));
  // Run only once the list is whole again, since a callback may call Schedule and append to it.
  for (const auto& callback : due) Guard(callback);
}

// ---- scenes ----

namespace {
// From the block pool: a level's end unloads and loads scenes in play.
SceneOperationPtr NewOperation(SceneOperation::Kind kind, std::string_view scene) {
  return std::allocate_shared<SceneOperation>(PoolAllocator<SceneOperation>(), kind,
                                              std::string(scene));
}
}  // namespace

// Only queues the request, as do the two below; RunSceneOperations carries it out, and the
// returned operation is marked done then.
SceneOperationPtr Engine::LoadScene(std::string_view name) {
  auto op = NewOperation(SceneOperation::Kind::LoadSingle, name);
  operations_.push_back(op);
  return op;
}

SceneOperationPtr Engine::LoadSceneAdditive(std::string_view name) {
  auto op = NewOperation(SceneOperation::Kind::LoadAdditive, name);
  operations_.push_back(op);
  return op;
}

SceneOperationPtr Engine::UnloadScene(std::string_view name) {
  auto op = NewOperation(SceneOperation::Kind::Unload, name);
  operations_.push_back(op);
  return op;
}

// When two loaded scenes share a name, the one loaded first is found.
Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& scene : scenes_)
    if (scene->Name() == name) return scene.get();
  return nullptr;
}

bool Engine::SetActiveScene(Scene* scene) {
  if (!scene) return false;
  activeScene_ = Handle<Scene>(scene);
  OnContentChanged();
  return true;
}

// Falls back to the scene loaded first when none was set or the one set has been unloaded.
Scene* Engine::ActiveScene() const {
  if (Scene* s = activeScene_.Get()) return s;
  return scenes_.empty() ? nullptr : scenes_.front().get();
}

void Engine::LoadNow(SceneOperation& op) {
  const SceneDef* def = data_.FindScene(op.SceneName());
  // Tested before anything is unloaded, so a wrong name leaves the loaded scenes as they were.
  if (!def) {
    Log::Error("SceneError: no scene named \"" + op.SceneName() + "\" in the data directory");
    return;
  }
  if (op.GetKind() == SceneOperation::Kind::LoadSingle) {
    while (!scenes_.empty()) UnloadNow(*scenes_.back());
  }
  lastLoadFrame_ = frame_;
  auto scene = std::make_unique<Scene>(op.SceneName(), *this);
  Scene& s = *scene;
  try {
    // Until it is built the scene is held only by the local pointer, so an error frees it and it
    // never joins the list. A single load has unloaded the others by then.
    ObjectBuilder(data_, s).BuildScene(def->data, def->file);
  } catch (const DataError& e) {
    throw def->Placed(e);
  }
  // Listed, and made active where due, before any creation call, so those calls can find the scene
  // and spawn into it.
  scenes_.push_back(std::move(scene));
  OnTreeChanged();
  // An additive load takes over as the active scene only when there is none.
  if (op.GetKind() == SceneOperation::Kind::LoadSingle || !activeScene_) SetActiveScene(&s);
  if (Trace::Enabled()) Trace::Line("scene", "load " + s.Name());
  s.live_ = true;
  // Every root's active state is settled first, so the creation calls below see the whole scene as
  // active or inactive as it will stand.
  for (auto& root : s.roots_) root->RefreshActiveInHierarchy(true);
  // Ends the loop if a creation call brings about the scene's end, as its roots would be gone.
  const Handle<Scene> alive(&s);
  for (std::size_t i = 0; i < s.roots_.size() && alive; ++i) CreateTree(*s.roots_[i]);
}

void Engine::UnloadNow(Scene& scene) {
  if (Trace::Enabled()) Trace::Line("scene", "unload " + scene.Name());
  for (std::size_t i = 0; i < scene.roots_.size(); ++i) DestroyTree(*scene.roots_[i]);
  auto it = std::find_if(scenes_.begin(), scenes_.end(),
                         [&](const auto& s) { return s.get() == &scene; });
  if (it != scenes_.end()) {
    // Taken off the list before it is freed, so whatever runs during its destruction cannot find a
    // half-destroyed scene there.
    auto keep = std::move(*it);
    scenes_.erase(it);
    keep.reset();
    OnTreeChanged();
  }
}

void Engine::RunSceneOperations() {
  // Operations requested by the ones carried out now wait for the next frame.
  decltype(operations_) ops;
  ops.swap(operations_);
  for (const auto& op : ops) {
    Guard([&] {
      if (op->GetKind() == SceneOperation::Kind::Unload) {
        if (Scene* scene = FindScene(op->SceneName()))
          UnloadNow(*scene);
        else
          Log::Error("SceneError: cannot unload \"" + op->SceneName() + "\": it is not loaded");
      } else {
        LoadNow(*op);
      }
    });
    // Also reached when the scene was missing, which is only logged: done means carried out, not
    // that the scene is loaded.
    op->MarkDone(frame_);
  }
}

// ---- objects ----

SceneObject& Engine::Instantiate(std::string_view templateName, SceneObject* parent,
                                 Vector3 position, Quaternion rotation) {
  const TemplateDef* def = data_.FindTemplate(templateName);
  if (!def) throw std::invalid_argument("no template named \"" + std::string(templateName) + "\"");
  Scene* scene = parent ? &parent->GetScene() : ActiveScene();
  if (!scene) throw std::logic_error("no scene is loaded to instantiate \"" + def->name + "\" in");
  // The first spawn of a new frame starts the count again.
  if (spawnFrame_ != frame_) {
    spawnFrame_ = frame_;
    spawnsInFrame_ = 0;
  }
  if (spawnsInFrame_ >= kMaxSpawnsPerFrame)
    throw std::logic_error("template \"" + def->name +
                           "\" not spawned: " + std::to_string(kMaxSpawnsPerFrame) +
                           " spawns in one frame are the most the engine makes");
  if (LiveObjectCount() >= kMaxLiveObjects)
    throw std::logic_error("template \"" + def->name +
                           "\" not spawned: " + std::to_string(kMaxLiveObjects) +
                           " live objects are the most the engine holds");
  // Counted before the build and the creation calls, so spawns made by those calls add to the same
  // frame's total, and a template that spawns itself on creation meets the limit.
  ++spawnsInFrame_;
  auto object = ObjectBuilder(data_, *scene).BuildTemplate(def->object, def->file);
  SceneObject& added =
      parent ? parent->AddChild(std::move(object)) : scene->AddRoot(std::move(object));
  added.RefreshActiveInHierarchy(added.ParentActive());
  // Placed before CreateTree, so OnCreate already sees the final position and rotation.
  added.GetTransform().SetPosition(position);
  added.GetTransform().SetRotation(rotation);
  if (Trace::Enabled()) Trace::Line("spawn", added.Path() + " " + def->name);
  // The reference stays good even if a creation call asks for this object's destruction, as
  // Destroy only queues it.
  CreateTree(added);
  return added;
}

SceneObject& Engine::CreateObject(std::string name) {
  Scene* scene = ActiveScene();
  if (!scene) throw std::logic_error("no scene is loaded to create \"" + name + "\" in");
  SceneObject& added = scene->AddRoot(std::make_unique<SceneObject>(std::move(name), *scene));
  // No CreateTree is needed for a bare object; components attached later get their calls through
  // OnComponentAttached.
  added.RefreshActiveInHierarchy(true);
  return added;
}

void Engine::Destroy(SceneObject& object) {
  if (object.pendingDestroy_) return;
  // The same object may be queued twice; RunDestroys passes over the second entry.
  destroyQueue_.emplace_back(&object);
}

void Engine::RunDestroys() {
  std::vector<Handle<SceneObject>> queue;
  // Swapped out first, so destroys asked for by the OnDestroy calls wait for the next frame.
  queue.swap(destroyQueue_);
  for (const auto& handle : queue) {
    SceneObject* object = handle.Get();
    // If a parent and then its child are queued, destroying the parent frees the child too, and
    // the child's handle comes back empty.
    if (!object || object->pendingDestroy_) continue;
    if (Trace::Enabled()) Trace::Line("destroy", object->Path());
    DestroyTree(*object);
    if (SceneObject* parent = object->Parent()) {
      auto& siblings = parent->children_;
      // Erasing the owning pointer frees the object, so it must not be touched after this.
      [[maybe_unused]] const std::size_t removed =
          std::erase_if(siblings, [&](const auto& c) { return c.get() == object; });
      OnTreeChanged();
      TF_ASSERT(removed == 1, "an object is once among its parent's children");
    } else {
      [[maybe_unused]] const std::unique_ptr<SceneObject> root =
          object->GetScene().TakeRoot(*object);
      TF_ASSERT(root != nullptr, "an object without a parent is one of its scene's roots");
    }
  }
}

void Engine::CompactComponents() {
  // Closes the gaps of one list, telling each component its new place there.
  const auto Compact = [](std::vector<Component*>& list, std::size_t Component::*slot,
                          bool& dirty) {
    if (!dirty) return;
    std::erase(list, nullptr);
    // With A, null, B the list becomes A, B, and B's slot goes from 2 to 1.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
    dirty = false;
  };
  Compact(components_, &Component::engineSlot_, componentsDirty_);
  Compact(firstFramePending_, &Component::pendingSlot_, pendingDirty_);
  Compact(frameUpdates_, &Component::updateSlot_, updatesDirty_);
}

void Engine::BeginPoseWatch(const void* watcher) const {
  poseWatcher_ = watcher;
  // The new watcher starts with an empty list, without moves noted before it began; other readers'
  // lists are kept.
  ClearMovedObjects(PoseReader::DrawList);
}

void Engine::OnWatchedPoseChanged(const SceneObject& object, std::uint8_t readers) {
  // Each bit of the mask stands for one reader's list: a mask of 5 adds the object to lists 0 and
  // 2, and each reader can clear its own without losing another's.
  for (std::size_t reader = 0; reader < kPoseReaders; ++reader)
    if (readers & (1u << reader)) moved_[reader].emplace_back(&object);
}

std::size_t Engine::LiveObjectCount() const {
  // The walk is repeated only after treeChanges_ has moved on, which keeps a burst of checks
  // cheap. A change to the tree that left it alone would give an old count.
  if (countedAtChange_ == treeChanges_) return counted_;
  std::size_t count = 0;
  auto countTree = [&](auto&& self, const SceneObject& o) -> void {
    // Inactive objects count too, as no state is asked.
    ++count;
    for (const auto& c : o.Children()) self(self, *c);
  };
  for (const auto& scene : scenes_)
    for (const auto& root : scene->Roots()) countTree(countTree, *root);
  countedAtChange_ = treeChanges_;
  counted_ = count;
  return count;
}

}  // namespace platform
