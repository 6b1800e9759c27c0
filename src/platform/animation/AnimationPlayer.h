#pragma once

#include <string>
#include <vector>

#include "platform/animation/AnimationBinding.h"
#include "platform/animation/AnimationClip.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Handle.h"

namespace platform {

// Plays one of its clips, chosen by the clip's name, from the start; a clip that does not
// loop stops on its last pose.
class AnimationPlayer : public Component {
 public:
  static void Describe(TypeBuilder<AnimationPlayer>& t);
  // A data error for a call's clip the player does not list.
  static void CheckClip(const AnimationPlayer& self, const std::string& clip, LoadContext& ctx);

  void Play(const std::string& clip);
  void Stop();
  bool IsPlaying() const { return playing_.IsSet() && playing_.Get() != nullptr; }
  // The name of the clip playing, or "" when none is.
  std::string Playing() const;
  const std::vector<Handle<AnimationClip>>& Clips() const { return clips_; }

 protected:
  void OnFrame() override;

 private:
  std::vector<Handle<AnimationClip>> clips_;
  Handle<AnimationClip> playing_;
  AnimationBinding binding_;
  float time_ = 0;
};

}  // namespace platform
