/*
 * Turns a draw list into GL calls through two programs: a lit one that draws a mesh per call, and
 * a flat one that draws batched quads for particles and UI. Draw clears, runs DrawWorld if there
 * is a camera, and ends with DrawUi. Both kinds of quad collect in batch_, which Flush sends with
 * a single matrix and a single sprite texture, so the batch must be flushed before either changes.
 * GL names are recorded in lists as they are made, so Release can delete them even after a
 * constructor that failed halfway. The methods need the GL context to be current, the destructor
 * included.
 */
#include "platform/backends/GlRenderer.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/backends/BuiltinMeshes.h"

namespace platform {

namespace {

// How the flat shader fills a quad; a UI quad's fill by its UiFill.
enum Mode { kSolid = 0, kCircle = 1, kStar = 2, kSprite = 3, kGlyph = 4 };
// DrawUi casts a quad's fill straight to the shader's mode number, so the two enums must agree
// value for value. The literals in kFlatFragment's branches must follow as well, and the compiler
// cannot check those.
static_assert(static_cast<int>(UiFill::Solid) == kSolid &&
              static_cast<int>(UiFill::Circle) == kCircle &&
              static_cast<int>(UiFill::Star) == kStar &&
              static_cast<int>(UiFill::Sprite) == kSprite &&
              static_cast<int>(UiFill::Glyph) == kGlyph);

// Lit per vertex: the built-in meshes are smooth enough, and a software rasteriser then only
// interpolates a colour per pixel.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLight;
uniform vec3 uAmbient;
out vec4 vColor;
void main() {
  float diffuse = max(dot(normalize(uNormalMatrix * aNormal), uToLight), 0.0);
  vColor = vec4(uColor.rgb * (uAmbient + uLight * diffuse), uColor.a);
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// The mode travels as a float so that a vertex is ten plain floats. Adding 0.5 before the
// truncation rounds it, so 2.9999 still becomes 3, and the flat output keeps it from being
// interpolated across the triangle.
const char* const kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Shapes are distance fields over the quad, so their edges stay smooth at any size.
const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vMode;
uniform sampler2D uFont;
uniform sampler2D uSprite;
out vec4 fragColor;
float StarDistance(vec2 p) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  const float r = 0.95;
  const float inner = 0.45;
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
void main() {
  vec4 color = vColor;
  if (vMode == 1) {
    float d = length(vUv - 0.5) * 2.0 - 1.0;
    color.a *= 1.0 - smoothstep(-fwidth(d), 0.0, d);
  } else if (vMode == 2) {
    float d = StarDistance(vec2(vUv.x * 2.0 - 1.0, 1.0 - vUv.y * 2.0));
    color.a *= 1.0 - smoothstep(-fwidth(d), 0.0, d);
  } else if (vMode == 3) {
    color *= texture(uSprite, vUv);
  } else if (vMode == 4) {
    color.a *= texture(uFont, vUv).r;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Returns a shader that the caller must delete. On failure the shader is deleted here, since it is
// in none of the renderer's lists, and the compiler's log goes into the exception.
GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

}  // namespace

GlRenderer::GlRenderer(const Font& font, ErrorLine logError) : logError_(std::move(logError)) {
  try {
    litProgram_ = Program(kLitVertex, kLitFragment);
    litModel_ = glGetUniformLocation(litProgram_, "uModel");
    litViewProjection_ = glGetUniformLocation(litProgram_, "uViewProjection");
    litNormal_ = glGetUniformLocation(litProgram_, "uNormalMatrix");
    litColor_ = glGetUniformLocation(litProgram_, "uColor");
    litToLight_ = glGetUniformLocation(litProgram_, "uToLight");
    litLight_ = glGetUniformLocation(litProgram_, "uLight");
    litAmbient_ = glGetUniformLocation(litProgram_, "uAmbient");
    flatProgram_ = Program(kFlatVertex, kFlatFragment);
    flatMatrix_ = glGetUniformLocation(flatProgram_, "uMatrix");
    glUseProgram(flatProgram_);
    // Samplers are tied to texture units once: the font to unit 0, the sprite to unit 1. Flush
    // binds its textures to these same units.
    glUniform1i(glGetUniformLocation(flatProgram_, "uFont"), 0);
    glUniform1i(glGetUniformLocation(flatProgram_, "uSprite"), 1);

    for (const auto& [mesh, name] : EnumNames<Mesh>::values) {
      const MeshGeometry geometry = BuildMesh(mesh);
      // The enum value is the index into meshes_, so a new mesh must fit the array's fixed size of
      // six.
      GpuMesh& gpu = meshes_[static_cast<std::size_t>(mesh)];
      glGenVertexArrays(1, &gpu.vao);
      arrays_.push_back(gpu.vao);
      ++live_;
      // The vertex array must be bound before the index buffer, because the element buffer binding
      // is stored in it. DrawWorld then needs only the vertex array to draw.
      glBindVertexArray(gpu.vao);
      gpu.vertices = Buffer();
      glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
      glBufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(float)),
                   geometry.vertices.data(), GL_STATIC_DRAW);
      gpu.indices = Buffer();
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                   geometry.indices.data(), GL_STATIC_DRAW);
      gpu.count = static_cast<GLsizei>(geometry.indices.size());
      glEnableVertexAttribArray(0);
      // A mesh vertex is six floats: the position in the first three, the normal in the next
      // three, 12 bytes in.
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                            reinterpret_cast<const void*>(3 * sizeof(float)));
    }

    glGenVertexArrays(1, &flatArray_);
    arrays_.push_back(flatArray_);
    ++live_;
    glBindVertexArray(flatArray_);
    // glVertexAttribPointer records which buffer is bound, so this buffer must be bound before the
    // loop below. Flush later refills the same buffer name, which keeps these pointers valid.
    flatBuffer_ = Buffer();
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
    // Component counts by attribute location: position, texture coordinates, colour, mode. They
    // must match both FlatVertex and the layout locations in kFlatVertex.
    const GLint sizes[] = {3, 2, 4, 1};
    const std::size_t offsets[] = {offsetof(FlatVertex, x), offsetof(FlatVertex, u),
                                   offsetof(FlatVertex, r), offsetof(FlatVertex, mode)};
    for (GLuint i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsets[i]));
    }
    glBindVertexArray(0);

    fontTexture_ = Texture(font.AtlasSize(), font.AtlasSize(), GL_R8, font.Atlas().data());
    // A white texel leaves a colour unchanged when multiplied, so this texture stands in wherever
    // no sprite is bound.
    const unsigned char white[4] = {255, 255, 255, 255};
    whiteTexture_ = Texture(1, 1, GL_RGBA8, white);
  } catch (...) {
    // A constructor that throws gets no destructor call, so what was made so far is deleted here.
    Release();
    throw;
  }
}

GlRenderer::~GlRenderer() {
  Release();
}

// Deletes by list rather than by member, which covers a partly built renderer too. Clearing the
// lists makes a second call harmless.
void GlRenderer::Release() {
  for (const GLuint p : programs_) glDeleteProgram(p);
  if (!textures_.empty())
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  if (!buffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
  if (!arrays_.empty()) glDeleteVertexArrays(static_cast<GLsizei>(arrays_.size()), arrays_.data());
  programs_.clear();
  textures_.clear();
  buffers_.clear();
  arrays_.clear();
  live_ = 0;
}

// Links two shaders into a program that Release will delete. If the fragment shader fails to
// compile, the vertex shader already made is deleted before the error goes on.
GLuint GlRenderer::Program(const char* vertex, const char* fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The program keeps what it needs; the shaders go with it.
  glDeleteShader(vs);
  glDeleteShader(fs);
  // Recorded before the link check, so that a program that fails to link is still deleted by
  // Release.
  programs_.push_back(program);
  ++live_;
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shaders do not link: ") + log);
  }
  return program;
}

// Makes a recorded texture from tightly packed 8-bit pixels: one channel for GL_R8, four for any
// other format. It binds to whichever unit is active, which does no harm to drawing because Flush
// binds both units anew.
GLuint GlRenderer::Texture(int width, int height, GLenum format, const unsigned char* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  textures_.push_back(texture);
  ++live_;
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL expects rows to start on 4-byte boundaries by default. A one-channel image 5 pixels wide
  // has 5-byte rows, which would be read as 8 and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum layout = format == GL_R8 ? GL_RED : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, layout,
               GL_UNSIGNED_BYTE, pixels);
  // The default minifying filter needs mipmaps, and none are made, so without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint GlRenderer::Buffer() {
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  buffers_.push_back(buffer);
  ++live_;
  return buffer;
}

void GlRenderer::ForgetImages() {
  for (const auto& [path, texture] : sprites_) {
    glDeleteTextures(1, &texture);
    // Each sprite texture is also in textures_, and must leave that list too: GL may hand the
    // freed name out again, and Release would then delete it twice.
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
    // For the same reason the bound name is dropped. A new texture with a reused name would
    // otherwise look already bound to UseSprite.
    if (boundSprite_ == texture) boundSprite_ = 0;
    --live_;
  }
  sprites_.clear();
}

// Loads an image at its first use and caches it by path. A failed load is cached as well, so the
// error is logged once per path until ForgetImages, not once per frame.
GLuint GlRenderer::SpriteTexture(const std::string& path) {
  if (const auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which matches the GL_RGBA8
  // upload.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  GLuint texture = 0;
  if (pixels) {
    texture = Texture(w, h, GL_RGBA8, pixels);
    stbi_image_free(pixels);
  } else {
    // Kept as a plain white texture of its own, so the count of image textures stays exact.
    const unsigned char white[4] = {255, 255, 255, 255};
    texture = Texture(1, 1, GL_RGBA8, white);
    // Not on the game's log: drawing must leave the trace as a headless run writes it.
    logError_("cannot read the image \"" + path + "\" (" + stbi_failure_reason() +
              "); drawing it plain");
  }
  sprites_.emplace(path, texture);
  return texture;
}

void GlRenderer::Draw(const DrawList& list, int pixelWidth, int pixelHeight) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  glClearColor(list.background.r, list.background.g, list.background.b, 1);
  glClearDepthf(1);
  // Clearing depth obeys the depth mask, so this relies on DrawParticles having switched depth
  // writes back on in the frame before.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the framebuffer stays opaque: alpha 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1. With the colour factors it would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const float aspect =
      static_cast<float>(pixelWidth) / static_cast<float>(std::max(pixelHeight, 1));
  if (list.camera) DrawWorld(list, aspect);
  DrawUi(list);
}

void GlRenderer::DrawWorld(const DrawList& list, float aspect) {
  const DrawCamera& camera = *list.camera;
  // The product applies right to left: world to eye space first, then eye to clip space.
  const Matrix4 viewProjection = Matrix4::Perspective(camera.fov, aspect, camera.near, camera.far) *
                                 Matrix4::View(camera.position, camera.rotation);
  const DrawLight& light = list.light;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Only faces turned to the camera are filled: half the work for a software rasteriser. The
  // world is left-handed (z looks into the screen), so outward faces arrive clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(litProgram_);
  glUniformMatrix4fv(litViewProjection_, 1, GL_FALSE, viewProjection.m.data());
  // The shader normalises the normal but takes this vector as it is, so its length scales the
  // diffuse term.
  glUniform3f(litToLight_, light.toLight.x, light.toLight.y, light.toLight.z);
  glUniform3f(litLight_, light.light.r, light.light.g, light.light.b);
  glUniform3f(litAmbient_, light.ambient, light.ambient, light.ambient);

  // Meshes are drawn in list order, and see-through ones write depth too. One drawn early
  // therefore hides whatever comes later behind it.
  for (const MeshDraw& drawn : list.meshes) {
    const Vector3 scale = drawn.scale;
    const Quaternion rotation = drawn.rotation;
    const Matrix4 model = Matrix4::Pose(drawn.position, rotation, scale);
    // Normals go through the rotation and the inverse scale.
    const auto inverse = [](float s) { return s != 0 ? 1 / s : 0.0f; };
    // Scaling a normal like a position would tilt it off a stretched surface, hence the inverse: a
    // scale of 2 along x gives 0.5 there. A zero scale gives 0 instead of a division by zero.
    // Lengths do not matter, as the vertex shader normalises.
    const Vector3 axes[3] = {rotation * Vector3{inverse(scale.x), 0, 0},
                             rotation * Vector3{0, inverse(scale.y), 0},
                             rotation * Vector3{0, 0, inverse(scale.z)}};
    // The rotated axes are the matrix's columns, written one after another because GL reads
    // matrices in column-major order.
    const float normal[9] = {axes[0].x, axes[0].y, axes[0].z, axes[1].x, axes[1].y,
                             axes[1].z, axes[2].x, axes[2].y, axes[2].z};
    const Color c = drawn.color;
    glUniformMatrix4fv(litModel_, 1, GL_FALSE, model.m.data());
    glUniformMatrix3fv(litNormal_, 1, GL_FALSE, normal);
    glUniform4f(litColor_, c.r, c.g, c.b, c.a);
    // Blending reads the screen back: only see-through materials pay for it.
    if (drawn.seeThrough)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    // A mirroring scale turns the winding round.
    glFrontFace(scale.x * scale.y * scale.z < 0 ? GL_CCW : GL_CW);
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(drawn.mesh)];
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);

  // Particle and UI quads are wound without regard to culling, so it is off from here on. Blending
  // is switched on again because the last mesh may have left it off.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  DrawParticles(list, viewProjection);
  // The UI has no depth of its own: it covers the world, and later quads cover earlier ones.
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::DrawParticles(const DrawList& list, const Matrix4& viewProjection) {
  // Particles are tested against the meshes' depth but write none, so the transparent corners and
  // soft edges of one cannot cut holes in another behind it.
  glDepthMask(GL_FALSE);
  const Vector3 right = list.camera->right, up = list.camera->up;
  for (const ParticleDraw& p : list.particles) {
    const float half = p.halfSize;
    const Color c = p.color;
    // Offsets along the camera's right and up axes keep the quad facing the viewer. Corners run
    // top left, top right, bottom right, bottom left; indices 0, 1, 2 and 0, 2, 3 make the two
    // triangles.
    const Vector3 corners[4] = {
        p.position - right * half + up * half, p.position + right * half + up * half,
        p.position + right * half - up * half, p.position - right * half - up * half};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const int i : {0, 1, 2, 0, 2, 3})
      batch_.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b,
                        c.a, static_cast<float>(kCircle)});
  }
  // Sent before DrawUi starts, because these corners are in world space and need this matrix, and
  // while depth writes are still off.
  Flush(viewProjection);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUi(const DrawList& list) {
  // Maps screen units with y pointing down to clip space. On a screen 400 wide, x = 100 becomes
  // 100 * 2 / 400 - 1 = -0.5; y = 0 becomes 1, the top edge. It is set before the first UseSprite,
  // which may flush with it.
  uiMatrix_ = Matrix4();
  uiMatrix_.At(0, 0) = 2 / list.screenWidth;
  uiMatrix_.At(1, 1) = -2 / list.screenHeight;
  uiMatrix_.At(0, 3) = -1;
  uiMatrix_.At(1, 3) = 1;
  UseSprite(whiteTexture_);
  for (const UiQuad& q : list.ui) {
    // Only sprite quads sample the sprite texture, so other fills leave it alone and join the
    // current batch. An image, some text and the same image again go out in one draw call.
    if (q.fill == UiFill::Sprite)
      UseSprite(SpriteTexture(list.sprites.at(static_cast<std::size_t>(q.sprite))));
    const ScreenRect& r = q.rect;
    const Color c = q.color;
    const float corners[4][4] = {{r.left, r.top, q.u0, q.v0},
                                 {r.right, r.top, q.u1, q.v0},
                                 {r.right, r.bottom, q.u1, q.v1},
                                 {r.left, r.bottom, q.u0, q.v1}};
    for (const int i : {0, 1, 2, 0, 2, 3})
      batch_.push_back({corners[i][0], corners[i][1], 0, corners[i][2], corners[i][3], c.r, c.g,
                        c.b, c.a, static_cast<float>(q.fill)});
  }
  Flush(uiMatrix_);
}

// Quads already waiting were meant for the previous texture, so they are drawn before the switch.
// Asking for the texture already in use costs nothing and keeps the batch growing.
void GlRenderer::UseSprite(GLuint texture) {
  if (texture == boundSprite_) return;
  Flush(uiMatrix_);
  boundSprite_ = texture;
}

// Draws the waiting quads as plain triangles, six vertices each, and empties the batch. Unit 0 is
// left active, and the list's memory is kept for the next batch.
void GlRenderer::Flush(const Matrix4& matrix) {
  if (batch_.empty()) return;
  glUseProgram(flatProgram_);
  glUniformMatrix4fv(flatMatrix_, 1, GL_FALSE, matrix.m.data());
  glActiveTexture(GL_TEXTURE1);
  // No sprite is bound before the first DrawUi or after ForgetImages drops the current one, so
  // white takes its place.
  glBindTexture(GL_TEXTURE_2D, boundSprite_ ? boundSprite_ : whiteTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glBindVertexArray(flatArray_);
  glBindBuffer(GL_ARRAY_BUFFER, flatBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(FlatVertex)),
               batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  glBindVertexArray(0);
  batch_.clear();
}

}  // namespace platform
