#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/Matrix4.h"
#include "platform/base/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/Font.h"

namespace platform {

// Draws a frame's draw list with OpenGL ES 3.0: the world through its camera, lit by a
// directional light and an ambient term, then the particles, then the UI on top. Every GL
// object it makes is made once (shaders, built-in meshes, the font atlas, one texture per image
// file), so swapping levels makes none.
class GlRenderer {
 public:
  // Writes one line of a problem it draws around (an image it cannot read).
  using ErrorLine = std::function<void(std::string_view line)>;
  // The glyph quads it draws sample `font`'s atlas.
  GlRenderer(const Font& font, ErrorLine logError);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Draw(const DrawList& list, int pixelWidth, int pixelHeight);
  // Invalidates the image files' cached textures, so each is read again when next drawn.
  void ForgetImages();
  // GL objects alive, leaving out the one texture cached for each image file shown so far.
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
  GLuint Program(const char* vertex, const char* fragment);
  GLuint Texture(int width, int height, GLenum format, const unsigned char* pixels);
  GLuint Buffer();
  void Release();

  void DrawWorld(const DrawList& list, float aspect);
  void DrawParticles(const DrawList& list, const Matrix4& viewProjection);
  void DrawUi(const DrawList& list);
  void UseSprite(GLuint texture);
  void Flush(const Matrix4& matrix);
  GLuint SpriteTexture(const std::string& path);

  std::size_t live_ = 0;
  std::vector<GLuint> programs_, textures_, buffers_, arrays_;
  GLuint litProgram_ = 0, flatProgram_ = 0;
  GLint litModel_ = -1, litViewProjection_ = -1, litNormal_ = -1, litColor_ = -1, litToLight_ = -1,
        litLight_ = -1, litAmbient_ = -1, flatMatrix_ = -1;
  std::array<GpuMesh, 6> meshes_{};
  GLuint flatArray_ = 0, flatBuffer_ = 0;
  std::vector<FlatVertex> batch_;
  ErrorLine logError_;
  GLuint fontTexture_ = 0, whiteTexture_ = 0, boundSprite_ = 0;
  std::map<std::string, GLuint> sprites_;
  Matrix4 uiMatrix_;
};

}  // namespace platform
