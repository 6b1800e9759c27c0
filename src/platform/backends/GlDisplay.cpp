/*
 * Opens one GLFW window with an OpenGL ES context, then bakes the font and builds the renderer,
 * which needs both that font and the current context. GLFW's static callbacks find their object
 * through the window's user pointer and queue events, which PollEvents pumps and hands to the
 * caller. A frame runs as Draw, then SaveScreenshot if a picture is wanted, then Present, because
 * the back buffer's content is undefined after a swap.
 */
#include "platform/backends/GlDisplay.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/backends/FontBaker.h"
#include "platform/backends/GlScreenshot.h"
#include "platform/base/Files.h"

namespace platform {

namespace {

std::string GlfwProblem() {
  const char* description = nullptr;
  glfwGetError(&description);
  return description ? description : "unknown reason";
}

std::string FontFile(const std::string& dataDir) {
  // A game may bring its own face; the system's DejaVu Sans otherwise.
  const std::string own = Files::Join(dataDir, "fonts/Text.ttf");
  // An empty data directory goes straight to the default font, without a look at the disk.
  return !dataDir.empty() && Files::FileExists(own) ? own : TF_DEFAULT_FONT;
}

}  // namespace

GlDisplay::GlDisplay(const DisplayOptions& options, GlRenderer::ErrorLine logError)
    : logError_(std::move(logError)) {
  if (!glfwInit()) throw std::runtime_error("the window system does not start: " + GlfwProblem());
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  // EGL first: it gives ES contexts on every Mesa driver, the software one included.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  window_ =
      glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  if (!window_) {
    // Window hints persist between calls, so the second try changes only the context API and keeps
    // the version, depth and resize hints set above.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    window_ =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
  }
  if (!window_) {
    // The reason is read while GLFW is still up, before glfwTerminate can discard it.
    const std::string why = GlfwProblem();
    glfwTerminate();
    throw std::runtime_error("no OpenGL ES 3.0 window: " + why);
  }
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(options.vsync ? 1 : 0);
  // Set before the callbacks are installed, since each of them goes through Of, which dereferences
  // this pointer.
  glfwSetWindowUserPointer(window_, this);
  glfwSetMouseButtonCallback(window_, &GlDisplay::OnMouseButton);
  glfwSetWindowFocusCallback(window_, &GlDisplay::OnFocus);
  glfwSetWindowCloseCallback(window_, &GlDisplay::OnClose);
  // The destructor does not run for an object whose constructor throws, so the window and GLFW are
  // taken down here before the error goes on.
  try {
    font_ = std::make_unique<Font>(BakeFont(FontFile(options.dataDir)));
    renderer_ = std::make_unique<GlRenderer>(*font_, logError_);
  } catch (...) {
    glfwDestroyWindow(window_);
    glfwTerminate();
    throw;
  }
}

GlDisplay::~GlDisplay() {
  // The renderer deletes its GL objects, which takes a live context. Left to member destruction it
  // would go only after this body, when the window is already gone.
  renderer_.reset();
  glfwDestroyWindow(window_);
  glfwTerminate();
}

bool GlDisplay::HasDisplayServer() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no server.
  return (x && *x) || (wayland && *wayland);
}

GlDisplay& GlDisplay::Of(GLFWwindow* window) {
  return *static_cast<GlDisplay*>(glfwGetWindowUserPointer(window));
}

void GlDisplay::OnMouseButton(GLFWwindow* window, int button, int action, int) {
  GlDisplay& self = Of(window);
  if (button != GLFW_MOUSE_BUTTON_LEFT) return;
  const bool down = action == GLFW_PRESS;
  // The engine takes a second down of a finger that is down as a fault; a mouse cannot mean one.
  if (down == self.pointerDown_) return;
  self.pointerDown_ = down;
  double x = 0, y = 0;
  int w = 1, h = 1;
  // Cursor and window size are both in screen coordinates, so their ratio holds even where the
  // framebuffer has more pixels. In a window 800 wide, x = 200 gives 0.25 and x = -20 is clamped
  // to 0.
  glfwGetCursorPos(window, &x, &y);
  glfwGetWindowSize(window, &w, &h);
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Pointer;
  e.pointer.kind = down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
  // A button let go outside the window is reported outside it; the game knows only the screen,
  // from 0 to 1, as an input script does.
  e.pointer.x = static_cast<float>(std::clamp(x / std::max(w, 1), 0.0, 1.0));
  e.pointer.y = static_cast<float>(std::clamp(y / std::max(h, 1), 0.0, 1.0));
  e.pointer.pointer = 0;
  self.events_.push_back(e);
}

void GlDisplay::OnFocus(GLFWwindow* window, int focused) {
  GlDisplay& self = Of(window);
  // Only changes count: a window that starts focused does not report a fresh gain.
  if ((focused == GLFW_TRUE) == self.focused_) return;
  self.focused_ = focused == GLFW_TRUE;
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Focus;
  e.focused = self.focused_;
  self.events_.push_back(e);
}

void GlDisplay::OnClose(GLFWwindow* window) {
  // Closing is only reported: the window stays until this object is destroyed.
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Close;
  Of(window).events_.push_back(e);
}

std::vector<DisplayEvent> GlDisplay::PollEvents() {
  // The callbacks run inside this call and fill events_; the exchange then leaves the queue empty,
  // so an event is delivered once.
  glfwPollEvents();
  return std::exchange(events_, {});
}

int GlDisplay::PixelWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return w;
}

int GlDisplay::PixelHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(window_, &w, &h);
  return h;
}

void GlDisplay::Draw(const DrawList& list) {
  const int w = PixelWidth(), h = PixelHeight();
  // A minimised window can have a framebuffer of size zero, and there is nothing to draw into.
  if (w <= 0 || h <= 0) return;
  renderer_->Draw(list, w, h);
  CheckGlErrors("drawing a frame");
}

void GlDisplay::ForgetImages() {
  renderer_->ForgetImages();
}

void GlDisplay::CheckGlErrors(const char* where) {
#ifndef NDEBUG
  // GL can hold several error flags at once and returns one per call, so the loop drains them.
  // Otherwise an old error would be blamed on a later step.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    logError_(std::string("GL error ") + code + " while " + where);
  }
#else
  (void)where;
#endif
}

void GlDisplay::SaveScreenshot(const std::string& file) {
  SaveFramebufferPng(file, PixelWidth(), PixelHeight());
  CheckGlErrors("reading the screenshot");
}

void GlDisplay::Present() {
  glfwSwapBuffers(window_);
}

double GlDisplay::Now() const {
  return glfwGetTime();
}

std::size_t GlDisplay::LiveGpuObjects() const {
  return renderer_->LiveObjects();
}

}  // namespace platform
