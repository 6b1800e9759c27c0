#include "platform/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeTest.h"
#include "platform/object/WalkObjects.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// Shown where no camera looks at the world.
constexpr Color kEmptyBackground{0.16f, 0.18f, 0.24f, 1};
// Light that reaches every face, as a fraction of the directional light's colour.
constexpr float kAmbient = 0.45f;
// A notice: light text on a dark, nearly opaque panel with a red edge, readable over any game.
constexpr float kNoticeTextSize = 20;
constexpr Color kNoticePanel{0.08f, 0.06f, 0.07f, 0.93f};
constexpr Color kNoticeEdge{0.9f, 0.2f, 0.15f, 1};
// Room reserved from the start for more than the busiest shipped screen draws, so that a larger
// frame later in a level (a burst, the result screen) does not grow a list mid-play.
constexpr std::size_t kMeshRoom = 512, kSystemRoom = 64, kParticleRoom = 2048, kUiRoom = 2048,
                      kGlyphRoom = 256, kSpriteRoom = 32;

Color Faded(Color c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

UiFill FillOf(Shape shape) {
  return shape == Shape::Circle ? UiFill::Circle
         : shape == Shape::Star ? UiFill::Star
                                : UiFill::Solid;
}

}  // namespace

DrawListBuilder::DrawListBuilder(const Font* font, Reading reading)
    : font_(font), reading_(reading) {
  meshes_.reserve(kMeshRoom);
  ordered_.reserve(kMeshRoom);
  lastOrder_.reserve(kMeshRoom);
  walked_.reserve(kMeshRoom);
  ownColors_.reserve(kMeshRoom);
  sharedColors_.reserve(kWatchedSharedMaterials + 1);
  particles_.reserve(kSystemRoom);
  glyphs_.reserve(kGlyphRoom);
}

void DrawListBuilder::Build(const Engine& engine, DrawList& list) {
  list.meshes.reserve(kMeshRoom);
  list.particles.reserve(kParticleRoom);
  list.ui.reserve(kUiRoom);
  list.sprites.reserve(kSpriteRoom);
  const bool reused = CanReuse(engine, list) && UpdateMoved(engine, list);
  if (!reused) Walk(engine, list);

  const Camera* camera = activeCamera_ ? activeCamera_ : anyCamera_;
  list.background = camera ? camera->Background() : kEmptyBackground;
  list.camera.reset();
  list.light = {};
  list.particles.clear();
  if (camera) {
    const Transform& eye = camera->GetTransform();
    list.camera =
        DrawCamera{eye.Position(),
                   eye.Rotation(),
                   eye.Right(),
                   eye.Up(),
                   camera->FovFor(engine.Settings().screenWidth / engine.Settings().screenHeight),
                   camera->Near(),
                   camera->Far()};
    AddLight(list);
    if (!reused) {
      eye_ = list.camera->position;
      ahead_ = list.camera->rotation * Vector3::Forward();
      cameraVersion_ = eye.WorldVersion();
      AddMeshes(list);
    }
    AddParticles(list);
  } else {
    list.meshes.clear();  // no world is drawn
    engine_ = nullptr;    // nor sorted: the next build reads everything
  }
  AddUi(engine, list);
}

bool DrawListBuilder::CanReuse(const Engine& engine, const DrawList& list) const {
  // The content version is compared before anything cached is read: what the cache points at
  // may be gone once it changed. An engine made where the last one was has another watcher.
  if (reading_ != Reading::WhatChanged || engine_ != &engine || list_ != &list ||
      contentVersion_ != engine.ContentVersion() || !engine.IsPoseWatcher(this) ||
      list.meshes.size() != walked_.size())
    return false;
  // Every depth changes with the camera.
  const Camera* camera = activeCamera_ ? activeCamera_ : anyCamera_;
  if (!camera || camera->GetTransform().WorldVersion() != cameraVersion_) return false;
  if (sharedColors_.size() > kWatchedSharedMaterials) return false;
  const auto same = [](const ColorSource& source) {
    return source.material->GetColor() == source.color;
  };
  return std::all_of(sharedColors_.begin(), sharedColors_.end(), same) &&
         std::all_of(ownColors_.begin(), ownColors_.end(), same);
}

bool DrawListBuilder::UpdateMoved(const Engine& engine, DrawList& list) {
  // Past a quarter of the objects moved, or four places moved by a draw, rebuilding the cache
  // costs less than patching it (docs/performance.md).
  if (engine.MovedObjects().size() > walked_.size() / 4 + 4) return false;
  const std::size_t budget = 4 * walked_.size() + 16;
  std::size_t moves = 0;
  for (const Handle<const SceneObject>& moved : engine.MovedObjects()) {
    const SceneObject* object = moved.Get();
    if (!object) continue;
    const std::uint32_t slot = object->WatchSlot();
    // A watch set by a build before the content last changed: the object is not drawn now.
    if (slot >= walked_.size() || walked_[slot].object != object) continue;
    const Transform& t = object->GetTransform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    for (std::uint32_t i = slot; i < walked_.size() && walked_[i].object == object; ++i) {
      const std::uint32_t place = walked_[i].place;
      MeshDraw& draw = list.meshes[place];
      draw.position = position;
      draw.rotation = rotation;
      draw.scale = scale;
      meshes_[place].depth = DepthOf(position, draw.seeThrough);
      moves += Resettle(place, list);
      if (moves > budget) return false;
    }
    object->WatchPose(slot);
  }
  engine.ClearMovedObjects();
  return true;
}

void DrawListBuilder::Walk(const Engine& engine, DrawList& list) {
  activeCamera_ = anyCamera_ = nullptr;
  light_ = nullptr;
  list.meshes.clear();
  particles_.clear();
  walked_.clear();
  ownColors_.clear();
  sharedColors_.clear();
  const bool watch = reading_ == Reading::WhatChanged;
  if (watch) engine.BeginPoseWatch(this);
  for (const auto& scene : engine.Scenes()) {
    const bool active = scene.get() == engine.ActiveScene();
    WalkObjects(scene->Roots(), [&](const SceneObject& root) { Collect(root, active, list); });
  }
  engine_ = watch ? &engine : nullptr;
  contentVersion_ = engine.ContentVersion();
  list_ = &list;
}

void DrawListBuilder::Collect(const SceneObject& object, bool inActiveScene, DrawList& list) {
  if (!object.IsActiveInHierarchy()) return;
  bool watched = false;
  for (const auto& component : object.Components()) {
    const Component* c = component.get();
    if (c->IsDestroyed() || !c->IsEnabled()) continue;
    if (const auto* mesh = AsFinal<MeshRenderer>(*c)) {
      // Read while the walk has the object at hand: a large scene does not fit the cache, and
      // a second pass over the renderers would fetch every object again. Each part is stored
      // straight into the list: a draw put together first is copied in by wide reads of parts
      // still being stored, which stalls on every draw.
      const Transform& t = object.GetTransform();
      MeshDraw& draw = list.meshes.emplace_back();
      draw.mesh = mesh->GetMesh();
      draw.position = t.Position();
      draw.rotation = t.Rotation();
      draw.scale = t.LossyScale();
      const Material* material = mesh->DrawnMaterial(0);
      draw.color = material ? material->GetColor() : Color{1, 1, 1, 1};
      draw.seeThrough = draw.color.a < 1;
      if (material) NoteColorSource(*material, !mesh->HasOwnMaterials());
      // The object's first renderer marks where its renderers start.
      if (reading_ == Reading::WhatChanged && !watched) {
        watched = true;
        object.WatchPose(static_cast<std::uint32_t>(walked_.size()));
      }
      walked_.push_back({&object, 0});
    } else if (const auto* camera = AsFinal<Camera>(*c)) {
      if (inActiveScene && !activeCamera_) activeCamera_ = camera;
      if (!anyCamera_) anyCamera_ = camera;
    } else if (const auto* light = AsFinal<Light>(*c)) {
      if (!light_) light_ = light;
    } else if (const auto* particles = AsFinal<ParticleSystem>(*c)) {
      particles_.push_back(particles);
    }
  }
  for (const auto& child : object.Children()) Collect(*child, inActiveScene, list);
}

void DrawListBuilder::NoteColorSource(const Material& material, bool shared) {
  if (!shared) {
    ownColors_.push_back({&material, material.GetColor()});
    return;
  }
  // Listed once; most renderers in a row share the one before. Past the list's bound the
  // colours are not watched (CanReuse), so the list need not grow.
  if (sharedColors_.size() > kWatchedSharedMaterials) return;
  for (auto it = sharedColors_.rbegin(); it != sharedColors_.rend(); ++it)
    if (it->material == &material) return;
  sharedColors_.push_back({&material, material.GetColor()});
}

void DrawListBuilder::AddLight(DrawList& list) {
  if (!light_) return;
  list.light.toLight = -light_->GetTransform().Forward();
  const Color c = light_->GetColor();
  const float share = light_->Intensity() * (1 - kAmbient);
  list.light.light = {c.r * share, c.g * share, c.b * share, 1};
  list.light.ambient = kAmbient;
}

float DrawListBuilder::DepthOf(Vector3 position, bool seeThrough) const {
  float depth = Vector3::Dot(position - eye_, ahead_);
  // A lost position must not break the order of the rest.
  if (std::isnan(depth)) depth = std::numeric_limits<float>::infinity();
  return seeThrough ? -depth : depth;
}

void DrawListBuilder::AddMeshes(DrawList& list) {
  std::vector<MeshDraw>& draws = list.meshes;
  meshes_.clear();
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const MeshDraw& draw = draws[i];
    meshes_.push_back(
        {DepthOf(draw.position, draw.seeThrough), static_cast<std::uint32_t>(i), draw.seeThrough});
  }
  SortMeshes();
  // The draws were written in walk order; each is moved to its place along the cycles of the
  // order, so a draw already in place is not touched and every other one moves once. (A copy in
  // drawing order would write a second list as large, which a big scene pays for in cache.)
  // A place done is marked as holding its own index.
  for (std::uint32_t start = 0; start < meshes_.size(); ++start) {
    std::uint32_t from = meshes_[start].index;
    if (from == start) continue;
    const MeshDraw held = draws[start];
    std::uint32_t at = start;
    while (from != start) {
      draws[at] = draws[from];
      meshes_[at].index = at;
      at = from;
      from = meshes_[at].index;
    }
    draws[at] = held;
    meshes_[at].index = at;
  }
  // Each place again names its draw's place in the walk, and each walked renderer its place.
  for (std::uint32_t place = 0; place < meshes_.size(); ++place) {
    const std::uint32_t walkIndex = lastOrder_[place];
    meshes_[place].index = walkIndex;
    walked_[walkIndex].place = place;
  }
}

void DrawListBuilder::AddParticles(DrawList& list) {
  for (const ParticleSystem* system : particles_) {
    const float half = system->Size() * 0.5f;
    const float lifetime = std::max(system->Lifetime(), 1e-6f);
    for (const ParticleSystem::Particle& p : system->Particles())
      list.particles.push_back(
          {p.position, half, Faded(system->GetColor(), 1 - math::Clamp01(p.age / lifetime))});
  }
}

namespace {
// Ties keep the walk's order, so the order is one and the same whichever way it is reached.
template <class Sorted>
bool Before(const Sorted& x, const Sorted& y) {
  if (x.seeThrough != y.seeThrough) return y.seeThrough;
  if (x.depth != y.depth) return x.depth < y.depth;
  return x.index < y.index;
}
}  // namespace

void DrawListBuilder::SortMeshes() {
  const auto before = [](const Sorted& x, const Sorted& y) { return Before(x, y); };
  // From one frame to the next the same renderers mostly keep their places: laid out in the last
  // frame's order they are nearly sorted, which an insertion sort finishes in about one pass,
  // where a full sort of a large scene would cost more than the rest of the list. Past a few
  // moves a renderer the full sort takes over.
  bool sorted = false;
  if (lastOrder_.size() == meshes_.size()) {
    ordered_.clear();
    for (const std::uint32_t walkIndex : lastOrder_) ordered_.push_back(meshes_[walkIndex]);
    std::size_t moves = 0;
    const std::size_t budget = 4 * ordered_.size() + 16;
    sorted = true;
    for (std::size_t i = 1; i < ordered_.size() && sorted; ++i) {
      const Sorted item = ordered_[i];
      std::size_t at = i;
      for (; at > 0 && before(item, ordered_[at - 1]); --at) ordered_[at] = ordered_[at - 1];
      ordered_[at] = item;
      moves += i - at;
      sorted = moves <= budget;
    }
    meshes_.swap(ordered_);
  }
  if (!sorted) std::sort(meshes_.begin(), meshes_.end(), before);
  lastOrder_.clear();
  for (const Sorted& m : meshes_) lastOrder_.push_back(m.index);
}

std::size_t DrawListBuilder::Resettle(std::uint32_t place, DrawList& list) {
  const auto begin = meshes_.begin();
  const Sorted item = meshes_[place];
  std::uint32_t to = place;
  if (place > 0 && Before(item, meshes_[place - 1]))
    to = static_cast<std::uint32_t>(std::lower_bound(begin, begin + place, item, Before<Sorted>) -
                                    begin);
  else if (place + 1 < meshes_.size() && Before(meshes_[place + 1], item))
    to = static_cast<std::uint32_t>(
        std::lower_bound(begin + place + 1, meshes_.end(), item, Before<Sorted>) - begin - 1);
  if (to == place) return 0;
  // The draws between move up or down by one, in one copy each list.
  const std::uint32_t low = std::min(place, to), high = std::max(place, to);
  const auto shift = [&](auto& items) {
    const auto held = items[place];
    const auto first = items.begin() + low, last = items.begin() + high + 1;
    if (to < place)
      std::move_backward(first, last - 1, last);
    else
      std::move(first + 1, last, first);
    items[to] = held;
  };
  shift(meshes_);
  shift(list.meshes);
  shift(lastOrder_);
  for (std::uint32_t at = low; at <= high; ++at) walked_[meshes_[at].index].place = at;
  return high - low;
}

void DrawListBuilder::AddUi(const Engine& engine, DrawList& list) {
  list.screenWidth = engine.Settings().screenWidth;
  list.screenHeight = engine.Settings().screenHeight;
  list.ui.clear();
  for (const UIElement& element : engine.LayOutUi().Elements()) {
    // A faded-out element and everything below it cost nothing.
    if (element.alpha <= 0) continue;
    placement_ = element.placement;
    const float alpha = element.alpha;
    const ScreenRect& rect = element.laidOut;
    for (const auto& component : element.object->Components()) {
      if (!component->IsEnabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(component.get())) {
        const Sprite& sprite = image->GetSprite();
        const Color color = Faded(image->GetColor(), alpha);
        if (sprite.IsFile())
          AddQuad(list, rect, color, UiFill::Sprite, SpriteIndex(list, sprite.Path()));
        else
          AddQuad(list, rect, color, FillOf(image->DrawnShape()));
      } else if (const auto* slider = dynamic_cast<const Slider*>(component.get())) {
        AddQuad(list, rect, Faded(slider->BackColor(), alpha), UiFill::Solid);
        ScreenRect fill = rect;
        fill.right = rect.left + (rect.right - rect.left) * slider->FillFraction();
        if (fill.right > fill.left)
          AddQuad(list, fill, Faded(slider->FillColor(), alpha), UiFill::Solid);
      } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
        const Font::Align align = Font::AlignNamed(text->Align());
        if (text->Outline().a > 0) {
          // Eight offset copies under the glyphs make an outline a few pixels wide.
          const float w = std::max(1.5f, text->Size() / 14);
          const float d = w * 0.7f;
          const float offsets[8][2] = {{-w, 0},  {w, 0},  {0, -w}, {0, w},
                                       {-d, -d}, {d, -d}, {-d, d}, {d, d}};
          for (const auto& [dx, dy] : offsets)
            AddText(list, {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy},
                    text->GetText(), text->Size(), align, Faded(text->Outline(), alpha));
        }
        AddText(list, rect, text->GetText(), text->Size(), align, Faded(text->GetColor(), alpha));
      }
    }
  }
  placement_ = {};
}

void DrawListBuilder::AddNotice(const std::string& text, DrawList& list) {
  placement_ = {};
  // As tall as the lines, with room for one of them to wrap, so that the game shows below it.
  const float margin = 12, padding = 14;
  const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 2);
  const ScreenRect panel{margin, margin, list.screenWidth - margin,
                         margin + 2 * padding + lines * kNoticeTextSize * 1.3f};
  AddQuad(list, panel, kNoticePanel, UiFill::Solid);
  AddQuad(list, {panel.left, panel.top, panel.left + 6, panel.bottom}, kNoticeEdge, UiFill::Solid);
  AddText(list,
          {panel.left + padding + 6, panel.top + padding, panel.right - padding,
           panel.bottom - padding},
          text, kNoticeTextSize, Font::Align::Left, Color{1, 1, 1, 1});
}

void DrawListBuilder::AddQuad(DrawList& list, const ScreenRect& r, Color color, UiFill fill,
                              int sprite) {
  if (color.a <= 0) return;  // a faded-out overlay costs nothing
  UiQuad quad;
  quad.rect = {placement_.X(r.left), placement_.Y(r.top), placement_.X(r.right),
               placement_.Y(r.bottom)};
  quad.color = color;
  quad.fill = fill;
  quad.sprite = sprite;
  list.ui.push_back(quad);
}

void DrawListBuilder::AddText(DrawList& list, const ScreenRect& rect, const std::string& text,
                              float size, Font::Align align, Color color) {
  if (!font_ || color.a <= 0) return;
  glyphs_.clear();
  font_->Layout(text, size, align, rect, glyphs_);
  for (const GlyphQuad& g : glyphs_) {
    UiQuad quad;
    quad.rect = {placement_.X(g.x0), placement_.Y(g.y0), placement_.X(g.x1), placement_.Y(g.y1)};
    quad.u0 = g.u0;
    quad.v0 = g.v0;
    quad.u1 = g.u1;
    quad.v1 = g.v1;
    quad.color = color;
    quad.fill = UiFill::Glyph;
    list.ui.push_back(quad);
  }
}

int DrawListBuilder::SpriteIndex(DrawList& list, const std::string& path) {
  const auto it = std::find(list.sprites.begin(), list.sprites.end(), path);
  if (it != list.sprites.end()) return static_cast<int>(it - list.sprites.begin());
  list.sprites.push_back(path);
  return static_cast<int>(list.sprites.size() - 1);
}

}  // namespace platform
