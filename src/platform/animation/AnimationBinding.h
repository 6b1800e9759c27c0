#pragma once

#include <vector>

#include "platform/object/Handle.h"

namespace platform {

class AnimationClip;
class SceneObject;
class Transform;

// The transforms a clip's curves write, found by path below the animated object when the clip is
// first sampled there and cached as checked handles, so a frame of animation walks no paths. A
// target that was missing or has gone is looked for again.
class AnimationBinding {
 public:
  // Writes every curve's value at this time of the clip to its target below `root` (always the
  // same object for one binding).
  void Sample(const AnimationClip& clip, SceneObject& root, float time);

 private:
  Handle<const AnimationClip> clip_;
  // From the block pool: a state change to a clip of more curves takes nothing from the heap.
  std::vector<Handle<Transform>, PoolAllocator<Handle<Transform>>> targets_;
};

}  // namespace platform
