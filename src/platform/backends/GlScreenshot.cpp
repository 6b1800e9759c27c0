#include "platform/backends/GlScreenshot.h"

#include <GLES3/gl3.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Files.h"

namespace platform {

void SaveFramebufferPng(const std::string& file, int width, int height) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom up; a picture's run top down.
  const auto row = static_cast<std::size_t>(w) * 4;
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(h) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // Encoded in memory and written as one checked step, so that a full disk fails the run
  // rather than leaving a truncated picture behind.
  std::string png;
  const auto append = [](void* context, void* bytes, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), static_cast<int>(row)))
    throw std::runtime_error("cannot encode the screenshot \"" + file + "\"");
  try {
    Files::WriteAllTextAtomic(file, png);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("the screenshot is not written: " + std::string(e.what()));
  }
}

}  // namespace platform
