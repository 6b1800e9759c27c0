/*
 * Does the work of AnimationClip::Sample while remembering each curve's target, so targets_[i]
 * belongs to curve i of clip_.
 */
#include "platform/animation/AnimationBinding.h"

#include "platform/animation/AnimationClip.h"
#include "platform/object/SceneObject.h"

namespace platform {

void AnimationBinding::Sample(const AnimationClip& clip, SceneObject& root, float time) {
  const auto& curves = clip.Curves();
  // A different clip or curve count drops all cached targets, since their indices would no longer
  // match the curves.
  if (clip_.Get() != &clip || targets_.size() != curves.size()) {
    clip_ = Handle<const AnimationClip>(&clip);
    targets_.assign(curves.size(), Handle<Transform>());
  }
  const float at = clip.ClipTime(time);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    Transform* target = targets_[i].Get();
    if (!target) {
      SceneObject* object = curves[i].path.empty() ? &root : root.FindPath(curves[i].path);
      // The slot stays empty, so this path is tried again on the next sample.
      if (!object) continue;
      target = &object->GetTransform();
      targets_[i] = Handle<Transform>(target);
    }
    AnimationClip::Apply(curves[i], *target, at);
  }
}

}  // namespace platform
