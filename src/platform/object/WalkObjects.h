#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/object/SceneObject.h"

namespace platform {

// Visits `objects` in order, as a scene walk does. A scene of thousands of objects does not fit
// the cache, and a walk that reads them one at a time waits on each in turn; this one asks for
// each object some places ahead of the one it visits, and for that object's first component as
// soon as the object itself is there. A small scene gains nothing and loses little.
template <class Visit>
void WalkObjects(const std::vector<std::unique_ptr<SceneObject>>& objects, Visit&& visit) {
  constexpr std::size_t kObjectsAhead = 8, kComponentsAhead = 4;
  const std::size_t count = objects.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kObjectsAhead < count) __builtin_prefetch(&objects[i + kObjectsAhead]->Components());
    if (i + kComponentsAhead < count) {
      const auto& components = objects[i + kComponentsAhead]->Components();
      if (!components.empty()) __builtin_prefetch(components.front().get());
    }
    visit(*objects[i]);
  }
}

}  // namespace platform
