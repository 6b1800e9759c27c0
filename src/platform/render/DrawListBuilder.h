#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/ui/UILayout.h"

namespace platform {

class Camera;
class Engine;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;
class SceneObject;

// Builds each frame's draw list from the engine's scenes: the camera and the light, the meshes
// in the order they are drawn, the particles, and the UI's quads and glyphs where the UI layout
// puts them. It and the list keep their room from frame to frame, so building a steady frame
// allocates nothing.
//
// The cached meshes are invalidated only when the scenes' content changed (the content version,
// Engine::ContentVersion), the camera moved, a material drawn changed colour or the list is
// another one. Otherwise the list's meshes are the last build's, and only the renderers on
// objects that moved since (the dirty ones) are read again and put back in order: a frame of a
// large scene in which little moves costs what moved.
class DrawListBuilder {
 public:
  enum class Reading {
    WhatChanged,
    // Every build reads the whole scenes, and leaves the engine's watch of poses alone: a
    // reference for checking the other.
    Everything,
  };

  // Labels are laid out with `font`; without one they draw no glyphs. It must outlive this.
  explicit DrawListBuilder(const Font* font, Reading reading = Reading::WhatChanged);

  // Builds into `list`. Reading what changed keeps the list's meshes from the last build into
  // the same list: nothing else may change them in between.
  void Build(const Engine& engine, DrawList& list);
  // Adds a panel of text across the top of the list's screen, over everything built so far: a
  // word for whoever runs the game, not part of it (the data error of a watched data
  // directory). Lines end at '\n'.
  void AddNotice(const std::string& text, DrawList& list);

 private:
  // A mesh's place in drawing order; `index` is its place in the walk.
  struct Sorted {
    float depth;
    std::uint32_t index;
    bool seeThrough;
  };
  // A drawn renderer's object, in walk order (one entry per renderer), and where its draw lies
  // in the list.
  struct Walked {
    const SceneObject* object;
    std::uint32_t place;
  };
  // A material some draw takes its colour from, and the colour it had then.
  struct ColorSource {
    const Material* material;
    Color color;
  };

  // Whether the last build's meshes still hold but for what moved.
  bool CanReuse(const Engine& engine, const DrawList& list) const;
  // Reads again the renderers of the objects that moved and puts their draws in their places;
  // false when that would cost more than reading everything.
  bool UpdateMoved(const Engine& engine, DrawList& list);
  void Walk(const Engine& engine, DrawList& list);
  void Collect(const SceneObject& object, bool inActiveScene, DrawList& list);
  void NoteColorSource(const Material& material, bool shared);
  void AddLight(DrawList& list);
  void AddMeshes(DrawList& list);
  void AddParticles(DrawList& list);
  float DepthOf(Vector3 position, bool seeThrough) const;
  // Into drawing order: opaque meshes near to far, then see-through ones far to near.
  void SortMeshes();
  // Moves the draw at `place`, whose depth changed, to its place among the others, which are in
  // order; returns how many places it moved.
  std::size_t Resettle(std::uint32_t place, DrawList& list);
  void AddUi(const Engine& engine, DrawList& list);
  void AddQuad(DrawList& list, const ScreenRect& rect, Color color, UiFill fill, int sprite = -1);
  void AddText(DrawList& list, const ScreenRect& rect, const std::string& text, float size,
               Font::Align align, Color color);
  int SpriteIndex(DrawList& list, const std::string& path);

  const Font* font_;
  Reading reading_;
  // What the scene walk found: the first enabled camera of the active scene and of any, the
  // first enabled light and every enabled particle system, in walk order; the draws of the mesh
  // renderers go straight into the list, in walk order until they are sorted. Cached for the
  // next build while the content version holds, which every change that could take them away
  // invalidates.
  const Camera* activeCamera_ = nullptr;
  const Camera* anyCamera_ = nullptr;
  const Light* light_ = nullptr;
  // The list's draws' places in drawing order.
  std::vector<Sorted> meshes_;
  // The last frame's drawing order, as places in that frame's walk, and room to lay this
  // frame's meshes out in it.
  std::vector<std::uint32_t> lastOrder_;
  std::vector<Sorted> ordered_;
  std::vector<const ParticleSystem*> particles_;
  // What the last build read from: the engine, its content version, the list, the camera's
  // world version and where it looked from; the renderers walked; the materials their colours
  // came from. Nothing cached is read again unless the engine and its content version are the
  // same.
  const Engine* engine_ = nullptr;
  std::uint64_t contentVersion_ = 0;
  const DrawList* list_ = nullptr;
  std::uint32_t cameraVersion_ = 0;
  Vector3 eye_;
  Vector3 ahead_;
  std::vector<Walked> walked_;
  // Own copies are a renderer's each; shared materials are listed once. Past this many shared
  // ones their colours are not watched, and every build reads everything.
  static constexpr std::size_t kWatchedSharedMaterials = 64;
  std::vector<ColorSource> ownColors_;
  std::vector<ColorSource> sharedColors_;
  // The element being added: where its layout lands on screen.
  UIPlacement placement_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform
