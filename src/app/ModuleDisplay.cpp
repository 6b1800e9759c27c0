/*
 * Carries the calls of a Display over to a window that is reached through a table of plain
 * functions. Events come back as an array and are copied into the program's own types; a draw list
 * goes out as plain structs whose pointers lead into vectors kept here. The object holds the
 * window from construction until its destructor closes it, and reads the font once, at the start.
 */
#include "app/ModuleDisplay.h"

#include <ostream>
#include <stdexcept>
#include <utility>

#include "platform/render/DrawList.h"

namespace app {

namespace {

void Put(float* out, platform::Vector3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
void Put(float* out, platform::Quaternion q) {
  out[0] = q.x;
  out[1] = q.y;
  out[2] = q.z;
  out[3] = q.w;
}
void Put(float* out, platform::Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// Without a font or an atlas the result is null, and TextFont then returns null too. The tables
// are copied, so the Font does not point into the module's arrays.
std::unique_ptr<platform::Font> FontOf(const tf_font* f) {
  if (!f || !f->atlas) return nullptr;
  std::vector<platform::Font::Range> ranges;
  for (std::size_t i = 0; i < f->range_count; ++i)
    ranges.push_back({f->ranges[i].first, f->ranges[i].count, f->ranges[i].offset});
  std::vector<platform::Font::Glyph> glyphs;
  for (std::size_t i = 0; i < f->glyph_count; ++i) {
    const tf_font_glyph& g = f->glyphs[i];
    glyphs.push_back({g.x0, g.y0, g.x1, g.y1, g.xoff, g.yoff, g.xadvance, g.xoff2, g.yoff2});
  }
  // The atlas is a square of one byte a pixel: a side of 512 makes 262144 bytes. The cast comes
  // first so that the product is computed in size_t.
  const auto atlasBytes = static_cast<std::size_t>(f->atlas_size) * f->atlas_size;
  return std::make_unique<platform::Font>(
      f->atlas_size, std::vector<unsigned char>(f->atlas, f->atlas + atlasBytes),
      platform::Font::Metrics{f->ascent, f->descent, f->line_gap}, std::move(ranges),
      std::move(glyphs));
}

}  // namespace

// The table is kept by reference and must outlive this object, whose destructor still calls
// through it.
ModuleDisplay::ModuleDisplay(const tf_window_backends& backends, tf_window* window,
                             std::unique_ptr<ModuleLog> log)
    : backends_(backends),
      window_(window),
      log_(std::move(log)),
      font_(FontOf(backends.text_font(window))) {}

// The body runs before the members are destroyed, so the log still exists while the window closes.
ModuleDisplay::~ModuleDisplay() {
  backends_.close_window(window_);
}

std::vector<platform::DisplayEvent> ModuleDisplay::PollEvents() {
  std::size_t count = 0;
  const tf_display_event* events = backends_.poll_events(window_, &count);
  std::vector<platform::DisplayEvent> out;
  for (std::size_t i = 0; i < count; ++i) {
    const tf_display_event& e = events[i];
    platform::DisplayEvent d;
    // A kind that is neither pointer nor focus becomes Close, which ends the run in DisplayRunner.
    d.kind = e.kind == TF_EVENT_POINTER ? platform::DisplayEvent::Kind::Pointer
             : e.kind == TF_EVENT_FOCUS ? platform::DisplayEvent::Kind::Focus
                                        : platform::DisplayEvent::Kind::Close;
    d.pointer.kind = e.down ? platform::PointerEvent::Kind::Down : platform::PointerEvent::Kind::Up;
    d.pointer.x = e.x;
    d.pointer.y = e.y;
    d.pointer.pointer = e.pointer;
    d.focused = e.focused != 0;
    out.push_back(d);
  }
  return out;
}

int ModuleDisplay::PixelWidth() const {
  // If the call writes nothing the size stays 0, which DisplayRunner takes for a minimised window.
  int w = 0, h = 0;
  backends_.pixel_size(window_, &w, &h);
  return w;
}

int ModuleDisplay::PixelHeight() const {
  int w = 0, h = 0;
  backends_.pixel_size(window_, &w, &h);
  return h;
}

// The copy borrows from this object's vectors and from the strings of the list, so the list must
// stay unchanged until the back end's draw returns.
void ModuleDisplay::Draw(const platform::DrawList& list) {
  tf_draw_list out{};
  Put(out.background, list.background);
  out.has_camera = list.camera ? 1 : 0;
  if (list.camera) {
    Put(out.camera_position, list.camera->position);
    Put(out.camera_rotation, list.camera->rotation);
    Put(out.camera_right, list.camera->right);
    Put(out.camera_up, list.camera->up);
    out.fov = list.camera->fov;
    out.near_plane = list.camera->near;
    out.far_plane = list.camera->far;
  }
  Put(out.to_light, list.light.toLight);
  Put(out.light, list.light.light);
  out.ambient = list.light.ambient;
  // Elements kept from the last frame still hold their old values, so the loop must set every
  // field: one left out would show the previous frame's value.
  meshes_.resize(list.meshes.size());
  for (std::size_t i = 0; i < list.meshes.size(); ++i) {
    const platform::MeshDraw& m = list.meshes[i];
    tf_mesh_draw& d = meshes_[i];
    d.mesh = static_cast<int>(m.mesh);
    Put(d.position, m.position);
    Put(d.rotation, m.rotation);
    Put(d.scale, m.scale);
    Put(d.color, m.color);
    d.see_through = m.seeThrough ? 1 : 0;
  }
  particles_.resize(list.particles.size());
  for (std::size_t i = 0; i < list.particles.size(); ++i) {
    Put(particles_[i].position, list.particles[i].position);
    particles_[i].half_size = list.particles[i].halfSize;
    Put(particles_[i].color, list.particles[i].color);
  }
  ui_.resize(list.ui.size());
  for (std::size_t i = 0; i < list.ui.size(); ++i) {
    const platform::UiQuad& q = list.ui[i];
    // The values go by position and must follow the field order of tf_ui_quad; the empty braces
    // hold the colour's place until Put fills it.
    ui_[i] = {q.rect.left,  q.rect.top,
              q.rect.right, q.rect.bottom,
              q.u0,         q.v0,
              q.u1,         q.v1,
              {},           static_cast<int>(q.fill),
              q.sprite};
    Put(ui_[i].color, q.color);
  }
  sprites_.resize(list.sprites.size());
  for (std::size_t i = 0; i < list.sprites.size(); ++i) sprites_[i] = list.sprites[i].c_str();
  // The pointers are taken after the last resize, since a resize may move a vector's storage.
  out.meshes = meshes_.data();
  out.mesh_count = meshes_.size();
  out.particles = particles_.data();
  out.particle_count = particles_.size();
  out.screen_width = list.screenWidth;
  out.screen_height = list.screenHeight;
  out.ui = ui_.data();
  out.ui_count = ui_.size();
  out.sprites = sprites_.data();
  out.sprite_count = sprites_.size();
  backends_.draw(window_, &out);
}

void ModuleDisplay::ForgetImages() {
  backends_.forget_images(window_);
}

// A result other than 0 is a failure, and the text the module wrote into the buffer becomes the
// exception's message, which DisplayRunner prints before ending the run with code 1.
void ModuleDisplay::SaveScreenshot(const std::string& file) {
  char why[512] = "";
  if (backends_.save_screenshot(window_, file.c_str(), tf_error{why, sizeof why}) != 0)
    throw std::runtime_error(why);
}

void ModuleDisplay::Present() {
  backends_.present(window_);
}

// The time is in seconds: DisplayRunner uses differences of it as frame times and multiplies them
// by 1000 for milliseconds.
double ModuleDisplay::Now() const {
  return backends_.now(window_);
}

std::size_t ModuleDisplay::LiveGpuObjects() const {
  return backends_.live_gpu_objects(window_);
}

}  // namespace app
