#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/Font.h"
#include "platform/backends/Matrix4.h"
#include "platform/base/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace platform {

class Camera;
class Engine;
class SceneObject;
struct Sprite;

// Draws the engine's scenes with OpenGL ES 3.0: the world through the first active camera,
// lit by a directional light and an ambient term, then the particles, then the UI on top.
// It only reads the scenes. Every GL object it makes is made once (shaders, built-in meshes,
// the font atlas, one texture per image file), so swapping levels makes none.
class GlRenderer {
 public:
  // `messagePrefix` leads the lines it writes to stderr.
  GlRenderer(const std::string& fontFile, std::string messagePrefix);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(const Engine& engine, int pixelWidth, int pixelHeight);
  // A panel of text across the top of the screen, over whatever was drawn.
  void DrawNotice(const std::string& text, int pixelWidth, int pixelHeight);
  // Lets go of the image files' textures, so each is read afresh when next drawn.
  void ForgetImages();
  // GL objects alive, leaving out the one texture kept for each image file shown so far.
  std::size_t LiveObjects() const { return live_ - sprites_.size(); }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
  };
  // Flat vertices: position, texture coordinates, colour, and how the fragment is shaded.
  struct FlatVertex {
    float x, y, z, u, v, r, g, b, a, mode;
  };
  enum Mode { kSolid = 0, kCircle = 1, kStar = 2, kSprite = 3, kGlyph = 4 };
  // Where a UI element's layout lands on screen: the scales of its UI ancestors and its own, each
  // about the middle of its rect, so a pop grows the element and what it holds in place.
  GLuint Program(const char* vertex, const char* fragment);
  GLuint Texture(int width, int height, GLenum format, const unsigned char* pixels);
  GLuint Buffer();
  void Release();

  void DrawWorld(const Engine& engine, const Camera& camera, float aspect);
  void DrawParticles(const Engine& engine, const Matrix4& viewProjection, Vector3 right,
                     Vector3 up);
  void DrawUi(const Engine& engine);
  void AddQuad(const ScreenRect& r, Color c, Mode mode, float z = 0);
  void AddImage(const ScreenRect& r, const Sprite& sprite, Shape shape, Color c);
  void AddText(const ScreenRect& r, const std::string& text, float size, const std::string& align,
               Color c);
  void UseSprite(GLuint texture);
  void Flush(const Matrix4& matrix);
  GLuint SpriteTexture(const Sprite& sprite);

  std::size_t live_ = 0;
  std::vector<GLuint> programs_, textures_, buffers_, arrays_;
  GLuint litProgram_ = 0, flatProgram_ = 0;
  GLint litModel_ = -1, litViewProjection_ = -1, litNormal_ = -1, litColor_ = -1, litToLight_ = -1,
        litLight_ = -1, litAmbient_ = -1, flatMatrix_ = -1;
  std::array<GpuMesh, 6> meshes_{};
  GLuint flatArray_ = 0, flatBuffer_ = 0;
  std::vector<FlatVertex> batch_;
  std::string messagePrefix_;
  Font font_;
  GLuint fontTexture_ = 0, whiteTexture_ = 0, boundSprite_ = 0;
  std::map<std::string, GLuint> sprites_;
  Matrix4 uiMatrix_;
  UIPlacement placement_;
};

}  // namespace platform
