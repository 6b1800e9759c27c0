#pragma once

#include <string>

namespace platform {

// Writes the current GL framebuffer (w x h pixels) to a PNG, top row first and opaque; throws
// std::runtime_error naming the file when it cannot be written.
void SaveFramebufferPng(const std::string& file, int width, int height);

}  // namespace platform
