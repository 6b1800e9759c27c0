// The floor the page's first frame is held against: a page built with the same toolchain that
// makes a WebGL2 context, clears the canvas once in the browser's first animation frame and
// stops. Built and loaded beside the game's page by tools/web-budget.py.

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

static EM_BOOL Frame(double time, void* user) {
  (void)time;
  (void)user;
  glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EM_ASM(tf.timing.firstFrame = performance.now(););
  return EM_FALSE;
}

int main(void) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  emscripten_request_animation_frame_loop(&Frame, 0);
  return 0;
}
