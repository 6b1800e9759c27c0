#pragma once

#include <string>

namespace platform {

// What tells this build of the program apart from every other: the build notes the linker left in
// the program and in each library it runs with, as hex. Empty when the program or one of its
// libraries has none (and in the web build), so that no two builds are ever taken as one.
std::string BuildIdentity();

}  // namespace platform
