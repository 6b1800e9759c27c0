// The window module's entry: the table over the GL display and the OpenAL device. Nothing
// thrown here crosses the table: each call catches and says why through its error or log.

#include "platform/backends/WindowBackends.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/GlDisplay.h"
#include "platform/backends/OpenAlAudio.h"

// Adapts the C++ display and audio device to the plain C calls of the module's table. The entry
// hands out one constant table; opening through it yields a handle that owns the C++ object, and
// later calls pass that handle back until the matching close. The window handle also owns the
// memory behind what its calls return, so polled events and the font tables live in its vectors.
// Data going in, such as a draw list, is first translated from C structs into the display's own
// types.
struct tf_window {
  tf_log log;
  std::unique_ptr<platform::GlDisplay> display;
  std::vector<tf_display_event> events;
  // Points into `ranges` and `glyphs` below and into the display's own atlas, so neither vector
  // may grow or be refilled once this is set.
  tf_font font{};
  std::vector<tf_font_range> ranges;
  std::vector<tf_font_glyph> glyphs;
  // The list the renderer draws, refilled each frame, so a steady frame allocates nothing.
  platform::DrawList list;
};

struct tf_audio {
  std::unique_ptr<platform::OpenAlAudio> device;
};

namespace {

using namespace platform;

// The struct comes by value, but its `text` still points at the caller's buffer. A reason too long
// is cut to leave room for the terminator: with size 8, a ten-character reason keeps its first 7
// characters. Returning early on size 0 also keeps `size - 1` from wrapping round.
void Say(tf_error error, const char* why) {
  if (!error.text || error.size == 0) return;
  const std::size_t n = std::min(std::strlen(why), error.size - 1);
  std::memcpy(error.text, why, n);
  error.text[n] = '\0';
}

// A log without a write function drops the line.
void Report(tf_log log, const char* line) {
  if (log.write) log.write(log.context, line);
}

// The lambda keeps its own copy of the log, so it can outlive this call. The view is copied into a
// string because a string_view need not end in a null, which the C callback expects.
GlRenderer::ErrorLine LineTo(tf_log log) {
  return [log](std::string_view line) { Report(log, std::string(line).c_str()); };
}

// Appends without clearing, so it is meant to run once per window, after the display exists.
void FillFont(tf_window& w) {
  const Font& font = *w.display->TextFont();
  for (const Font::Range& r : font.Ranges()) w.ranges.push_back({r.first, r.count, r.offset});
  for (const Font::Glyph& g : font.Glyphs())
    w.glyphs.push_back({g.x0, g.y0, g.x1, g.y1, g.xoff, g.yoff, g.xadvance, g.xoff2, g.yoff2});
  // The pointers are taken only now that both vectors are full; an earlier push_back could have
  // moved their storage. The atlas is not copied and stays the font's.
  w.font = {font.AtlasSize(),
            font.Atlas().data(),
            font.FaceMetrics().ascent,
            font.FaceMetrics().descent,
            font.FaceMetrics().lineGap,
            w.ranges.data(),
            w.ranges.size(),
            w.glyphs.data(),
            w.glyphs.size()};
}

Vector3 V3(const float* v) {
  return {v[0], v[1], v[2]};
}
Color Rgba(const float* c) {
  return {c[0], c[1], c[2], c[3]};
}
Quaternion Rotation(const float* q) {
  return {q[0], q[1], q[2], q[3]};
}

// Overwrites every part of the reused list, so nothing of the previous frame is left in it.
// Clearing a vector keeps its capacity for the next fill.
void ReadList(const tf_draw_list& in, DrawList& out) {
  out.background = Rgba(in.background);
  // Without this, a frame with no camera would be drawn with the last frame's.
  out.camera.reset();
  if (in.has_camera)
    out.camera = DrawCamera{V3(in.camera_position),
                            Rotation(in.camera_rotation),
                            V3(in.camera_right),
                            V3(in.camera_up),
                            in.fov,
                            in.near_plane,
                            in.far_plane};
  out.light = DrawLight{V3(in.to_light), Rgba(in.light), in.ambient};
  out.meshes.clear();
  for (std::size_t i = 0; i < in.mesh_count; ++i) {
    const tf_mesh_draw& m = in.meshes[i];
    // The cast checks nothing: the caller's number must already be a value of Mesh, as `fill`
    // below must be one of UiFill.
    out.meshes.push_back({static_cast<Mesh>(m.mesh), V3(m.position), Rotation(m.rotation),
                          V3(m.scale), Rgba(m.color), m.see_through != 0});
  }
  out.particles.clear();
  for (std::size_t i = 0; i < in.particle_count; ++i) {
    const tf_particle_draw& p = in.particles[i];
    out.particles.push_back({V3(p.position), p.half_size, Rgba(p.color)});
  }
  out.screenWidth = in.screen_width;
  out.screenHeight = in.screen_height;
  out.ui.clear();
  for (std::size_t i = 0; i < in.ui_count; ++i) {
    const tf_ui_quad& q = in.ui[i];
    out.ui.push_back({{q.left, q.top, q.right, q.bottom},
                      q.u0,
                      q.v0,
                      q.u1,
                      q.v1,
                      Rgba(q.color),
                      static_cast<UiFill>(q.fill),
                      q.sprite});
  }
  // Resized rather than cleared, so entries from the last frame survive and only those that differ
  // are assigned.
  out.sprites.resize(in.sprite_count);
  for (std::size_t i = 0; i < in.sprite_count; ++i)
    if (out.sprites[i] != in.sprites[i]) out.sprites[i] = in.sprites[i];
}

int HasDisplayServer() {
  return GlDisplay::HasDisplayServer() ? 1 : 0;
}

// The window stays in a unique_ptr until it is complete, so a throw from the display or the font
// step frees what was built and ends in nullptr. A null title or data directory becomes "", as a
// std::string cannot be made from a null pointer.
tf_window* OpenWindow(const tf_window_options* options, tf_log log, tf_error error) {
  try {
    DisplayOptions o;
    o.width = options->width;
    o.height = options->height;
    o.title = options->title ? options->title : "";
    o.dataDir = options->data_dir ? options->data_dir : "";
    o.vsync = options->vsync != 0;
    auto window = std::make_unique<tf_window>();
    window->log = log;
    window->display = std::make_unique<GlDisplay>(o, LineTo(log));
    FillFont(*window);
    // Ownership passes to the caller here and comes back through CloseWindow.
    return window.release();
  } catch (const std::exception& e) {
    Say(error, e.what());
  } catch (...) {
    Say(error, "an unknown failure");
  }
  return nullptr;
}

// Also ends the arrays handed out by PollEvents and the font from TextFont.
void CloseWindow(tf_window* window) {
  delete window;
}

const tf_display_event* PollEvents(tf_window* window, std::size_t* count) {
  window->events.clear();
  for (const DisplayEvent& e : window->display->PollEvents()) {
    tf_display_event out{};
    // Whatever is neither a pointer nor a focus event is passed on as a close.
    out.kind = e.kind == DisplayEvent::Kind::Pointer ? TF_EVENT_POINTER
               : e.kind == DisplayEvent::Kind::Focus ? TF_EVENT_FOCUS
                                                     : TF_EVENT_CLOSE;
    // Copied for every kind, so a reader must look at `kind` before trusting the fields below.
    out.down = e.pointer.kind == PointerEvent::Kind::Down ? 1 : 0;
    out.x = e.pointer.x;
    out.y = e.pointer.y;
    out.pointer = e.pointer.pointer;
    out.focused = e.focused ? 1 : 0;
    window->events.push_back(out);
  }
  *count = window->events.size();
  // With no events this may be null, so the caller goes by the count.
  return window->events.data();
}

void PixelSize(const tf_window* window, int* width, int* height) {
  *width = window->display->PixelWidth();
  *height = window->display->PixelHeight();
}

const tf_font* TextFont(const tf_window* window) {
  return &window->font;
}

// The call has no result to carry a failure, so a caught exception becomes a line on the log given
// at opening.
void Draw(tf_window* window, const tf_draw_list* list) {
  try {
    ReadList(*list, window->list);
    window->display->Draw(window->list);
  } catch (const std::exception& e) {
    Report(window->log, e.what());
  }
}

void ForgetImages(tf_window* window) {
  window->display->ForgetImages();
}

int SaveScreenshot(tf_window* window, const char* file, tf_error error) {
  try {
    window->display->SaveScreenshot(file);
    return 0;
  } catch (const std::exception& e) {
    Say(error, e.what());
  } catch (...) {
    Say(error, "an unknown failure");
  }
  // Reached from either catch, once the reason is written.
  return 1;
}

void Present(tf_window* window) {
  window->display->Present();
}

double Now(const tf_window* window) {
  return window->display->Now();
}

std::size_t LiveGpuObjects(const tf_window* window) {
  return window->display->LiveGpuObjects();
}

// There is no error buffer here, so the reason goes to the log and the caller sees only nullptr.
tf_audio* OpenAudio(tf_log log) {
  std::string whyNot;
  std::unique_ptr<OpenAlAudio> device = OpenAlAudio::Open(whyNot);
  if (!device) {
    Report(log, whyNot.c_str());
    return nullptr;
  }
  return new tf_audio{std::move(device)};
}

void CloseAudio(tf_audio* audio) {
  delete audio;
}

unsigned MakeSound(tf_audio* audio, const float* samples, std::size_t count, int rate) {
  return audio->device->MakeSound(samples, count, rate);
}

void FreeSound(tf_audio* audio, unsigned sound) {
  audio->device->FreeSound(sound);
}

void PlaySound(tf_audio* audio, unsigned sound, float volume, float pitch) {
  audio->device->PlaySound(sound, volume, pitch);
}

// Filled by position, so the order must be that of the fields in tf_window_backends. Swapping two
// entries of the same signature, such as ForgetImages and Present, would still compile and call
// the wrong one.
constexpr tf_window_backends kBackends{TF_WINDOW_BACKENDS_VERSION,
                                       &HasDisplayServer,
                                       &OpenWindow,
                                       &CloseWindow,
                                       &PollEvents,
                                       &PixelSize,
                                       &TextFont,
                                       &Draw,
                                       &ForgetImages,
                                       &SaveScreenshot,
                                       &Present,
                                       &Now,
                                       &LiveGpuObjects,
                                       &OpenAudio,
                                       &CloseAudio,
                                       &MakeSound,
                                       &FreeSound,
                                       &PlaySound};

}  // namespace

// C linkage keeps the name unmangled and default visibility exports it, so a lookup by
// TF_WINDOW_BACKENDS_ENTRY finds it. The table is static data of the module, valid only while the
// module stays loaded.
extern "C" __attribute__((visibility("default"))) const tf_window_backends* tf_window_module() {
  return &kBackends;
}
