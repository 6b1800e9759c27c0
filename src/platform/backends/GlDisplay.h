#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/GlRenderer.h"
#include "platform/device/Display.h"

struct GLFWwindow;

namespace platform {

// A GLFW window with an OpenGL ES 3.0 context, drawn by the GL renderer. The left mouse button
// is pointer 0.
class GlDisplay : public Display {
 public:
  // Whether there is a display server to open a window on (X11 or Wayland).
  static bool HasDisplayServer();
  // Throws std::runtime_error saying why no window could be opened. Problems it draws around
  // go to `logError`.
  GlDisplay(const DisplayOptions& options, GlRenderer::ErrorLine logError);
  ~GlDisplay() override;
  GlDisplay(const GlDisplay&) = delete;
  GlDisplay& operator=(const GlDisplay&) = delete;

  std::vector<DisplayEvent> PollEvents() override;
  int PixelWidth() const override;
  int PixelHeight() const override;
  const Font* TextFont() const override { return font_.get(); }
  void Draw(const DrawList& list) override;
  void ForgetImages() override;
  void SaveScreenshot(const std::string& file) override;
  void Present() override;
  double Now() const override;
  std::size_t LiveGpuObjects() const override;

 private:
  static GlDisplay& Of(GLFWwindow* window);
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnClose(GLFWwindow* window);
  void CheckGlErrors(const char* where);

  GlRenderer::ErrorLine logError_;
  GLFWwindow* window_ = nullptr;
  std::unique_ptr<Font> font_;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<DisplayEvent> events_;
  bool focused_ = true;
  bool pointerDown_ = false;
};

}  // namespace platform
