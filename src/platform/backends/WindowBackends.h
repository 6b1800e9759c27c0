#pragma once

/* The window module's table: the window, GL and audio back ends, built as a loadable module
 * beside the binary, so that only a window run loads their libraries. Plain C on purpose: the
 * module carries its own copy of every helper it uses and calls nothing in the binary, and the
 * binary exports nothing to it; both sides agree on these types alone. A change to any of them
 * raises TF_WINDOW_BACKENDS_VERSION, which the loader checks before it calls anything. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TF_WINDOW_BACKENDS_VERSION 1u
/* The entry, looked up by this name: returns the table. */
#define TF_WINDOW_BACKENDS_ENTRY "tf_window_module"

typedef struct tf_window tf_window;
typedef struct tf_audio tf_audio;

/* Where the module's lines go (the binary's log); `line` has no prefix and no newline. */
typedef void (*tf_log_fn)(void* context, const char* line);
typedef struct tf_log {
  tf_log_fn write;
  void* context;
} tf_log;

/* A reason is written here, cut to fit, when a call fails. */
typedef struct tf_error {
  char* text;
  size_t size;
} tf_error;

typedef struct tf_window_options {
  int width, height;
  const char* title;
  /* Where a font override (fonts/Text.ttf) is looked for; "" for none. */
  const char* data_dir;
  int vsync;
} tf_window_options;

enum { TF_EVENT_POINTER = 0, TF_EVENT_FOCUS = 1, TF_EVENT_CLOSE = 2 };
typedef struct tf_display_event {
  int kind;
  /* Of a pointer event: 1 down, 0 up; x and y in screen fractions from the top left. */
  int down;
  float x, y;
  int pointer;
  /* Of a focus event. */
  int focused;
} tf_display_event;

/* The baked face: a one-channel atlas and where each glyph sits in it. */
typedef struct tf_font_glyph {
  unsigned short x0, y0, x1, y1;
  float xoff, yoff, xadvance, xoff2, yoff2;
} tf_font_glyph;
typedef struct tf_font_range {
  int first, count;
  size_t offset;
} tf_font_range;
typedef struct tf_font {
  int atlas_size;
  const unsigned char* atlas;
  float ascent, descent, line_gap;
  const tf_font_range* ranges;
  size_t range_count;
  const tf_font_glyph* glyphs;
  size_t glyph_count;
} tf_font;

typedef struct tf_mesh_draw {
  int mesh;
  float position[3], rotation[4], scale[3], color[4];
  int see_through;
} tf_mesh_draw;
typedef struct tf_particle_draw {
  float position[3], half_size, color[4];
} tf_particle_draw;
typedef struct tf_ui_quad {
  float left, top, right, bottom;
  float u0, v0, u1, v1;
  float color[4];
  int fill;
  int sprite;
} tf_ui_quad;
typedef struct tf_draw_list {
  float background[4];
  int has_camera;
  float camera_position[3], camera_rotation[4], camera_right[3], camera_up[3];
  float fov, near_plane, far_plane;
  float to_light[3], light[4], ambient;
  const tf_mesh_draw* meshes;
  size_t mesh_count;
  const tf_particle_draw* particles;
  size_t particle_count;
  float screen_width, screen_height;
  const tf_ui_quad* ui;
  size_t ui_count;
  const char* const* sprites;
  size_t sprite_count;
} tf_draw_list;

typedef struct tf_window_backends {
  uint32_t version;
  /* Whether there is a display server to open a window on. */
  int (*has_display_server)(void);
  /* NULL, with the reason in `error`, when no window opens. */
  tf_window* (*open_window)(const tf_window_options* options, tf_log log, tf_error error);
  void (*close_window)(tf_window* window);
  /* What happened since the last poll; valid until the next call on the window. */
  const tf_display_event* (*poll_events)(tf_window* window, size_t* count);
  void (*pixel_size)(const tf_window* window, int* width, int* height);
  /* Valid while the window is open. */
  const tf_font* (*text_font)(const tf_window* window);
  void (*draw)(tf_window* window, const tf_draw_list* list);
  void (*forget_images)(tf_window* window);
  /* 0 on success; otherwise the reason is in `error`. */
  int (*save_screenshot)(tf_window* window, const char* file, tf_error error);
  void (*present)(tf_window* window);
  double (*now)(const tf_window* window);
  size_t (*live_gpu_objects)(const tf_window* window);

  /* NULL, after a line on `log`, when no sound device opens. */
  tf_audio* (*open_audio)(tf_log log);
  void (*close_audio)(tf_audio* audio);
  /* Mono samples in [-1, 1] at `rate`; 0 when no sound was made. */
  unsigned (*make_sound)(tf_audio* audio, const float* samples, size_t count, int rate);
  void (*free_sound)(tf_audio* audio, unsigned sound);
  void (*play_sound)(tf_audio* audio, unsigned sound, float volume, float pitch);
} tf_window_backends;

const tf_window_backends* tf_window_module(void);

#ifdef __cplusplus
}
#endif
