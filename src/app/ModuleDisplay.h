#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ModuleLog.h"
#include "platform/backends/WindowBackends.h"
#include "platform/device/Display.h"
#include "platform/render/Font.h"

namespace app {

// A window the module opened, seen as a Display: each call goes through the module's table, the
// draw list as its plain copy.
class ModuleDisplay : public platform::Display {
 public:
  // Takes the window; `log` must stay where it is while the window is open.
  ModuleDisplay(const tf_window_backends& backends, tf_window* window,
                std::unique_ptr<ModuleLog> log);
  ~ModuleDisplay() override;
  ModuleDisplay(const ModuleDisplay&) = delete;
  ModuleDisplay& operator=(const ModuleDisplay&) = delete;

  std::vector<platform::DisplayEvent> PollEvents() override;
  int PixelWidth() const override;
  int PixelHeight() const override;
  const platform::Font* TextFont() const override { return font_.get(); }
  void Draw(const platform::DrawList& list) override;
  void ForgetImages() override;
  void SaveScreenshot(const std::string& file) override;
  void Present() override;
  double Now() const override;
  std::size_t LiveGpuObjects() const override;

 private:
  const tf_window_backends& backends_;
  tf_window* window_;
  std::unique_ptr<ModuleLog> log_;
  std::unique_ptr<platform::Font> font_;
  // The plain copy of the last list; its room is reused from frame to frame, so a steady frame
  // allocates nothing.
  std::vector<tf_mesh_draw> meshes_;
  std::vector<tf_particle_draw> particles_;
  std::vector<tf_ui_quad> ui_;
  std::vector<const char*> sprites_;
};

}  // namespace app
