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
class MeshRenderer;
class ParticleSystem;
class SceneObject;

// Builds each frame's draw list from the engine's scenes: the camera and the light, the meshes
// in the order they are drawn, the particles, and the UI's quads and glyphs where the UI layout
// puts them. It and the list keep their room from frame to frame, so building a steady frame
// allocates nothing.
class DrawListBuilder {
 public:
  // Labels are laid out with `font`; without one they draw no glyphs. It must outlive this.
  explicit DrawListBuilder(const Font* font);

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

  void Collect(const SceneObject& object, bool inActiveScene, DrawList& list);
  void AddWorld(DrawList& list);
  // Into drawing order: opaque meshes near to far, then see-through ones far to near.
  void SortMeshes();
  void AddUi(const Engine& engine, DrawList& list);
  void AddQuad(DrawList& list, const ScreenRect& rect, Color color, UiFill fill, int sprite = -1);
  void AddText(DrawList& list, const ScreenRect& rect, const std::string& text, float size,
               Font::Align align, Color color);
  int SpriteIndex(DrawList& list, const std::string& path);

  const Font* font_;
  // What the scene walk found: the first enabled camera of the active scene and of any, the
  // first enabled light and every enabled particle system, in walk order; the draws of the mesh
  // renderers go straight into the list, in walk order until they are sorted.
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
  // The element being added: where its layout lands on screen.
  UIPlacement placement_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace platform
