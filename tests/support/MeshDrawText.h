#pragma once

#include <cstdio>
#include <string>

#include "platform/render/MeshDraw.h"

namespace testsupport {

// A draw as text with every float exact (a lost position included), for comparing whole lists.
inline std::string MeshDrawText(const platform::MeshDraw& m) {
  std::string out = std::to_string(static_cast<int>(m.mesh)) + (m.seeThrough ? " see-through" : "");
  for (const float f : {m.position.x, m.position.y, m.position.z, m.rotation.x, m.rotation.y,
                        m.rotation.z, m.rotation.w, m.scale.x, m.scale.y, m.scale.z, m.color.r,
                        m.color.g, m.color.b, m.color.a}) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %a", static_cast<double>(f));
    out += buffer;
  }
  return out;
}

}  // namespace testsupport
