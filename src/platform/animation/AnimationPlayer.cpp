/*
 * Moves one named clip at a time over the component's own object: Play chooses the clip and writes
 * its first pose, then OnFrame adds the frame's time and samples again. The playing_ handle is the
 * whole on/off state, so Stop or the end of a clip only has to release it.
 */
#include "platform/animation/AnimationPlayer.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

namespace platform {

TF_REGISTER_COMPONENT(AnimationPlayer);

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& t) {
  t.Field("clips", &AnimationPlayer::clips_).Explain("the clips Play may name");
  t.Operation("Play", &AnimationPlayer::Play).CheckArgument(&AnimationPlayer::CheckClip);
  t.Operation("Stop", &AnimationPlayer::Stop);
}

void AnimationPlayer::CheckClip(const AnimationPlayer& self, const std::string& clip,
                                LoadContext& ctx) {
  for (const auto& c : self.clips_)
    if (c && c->Name() == clip) return;
  ctx.Fail("the AnimationPlayer on \"" + self.Object().Path() + "\" has no clip named \"" + clip +
           "\" in its clips");
}

void AnimationPlayer::Play(const std::string& clip) {
  for (const auto& c : clips_) {
    if (!c || c->Name() != clip) continue;
    playing_ = c;
    time_ = 0;
    binding_.Sample(*c, Object(), 0);
    return;
  }
  throw std::invalid_argument("the animation player of " + Object().Path() +
                              " has no clip named \"" + clip + "\"");
}

void AnimationPlayer::Stop() {
  playing_.Reset();
}

std::string AnimationPlayer::Playing() const {
  const AnimationClip* clip = playing_.Get();
  return clip ? clip->Name() : std::string();
}

void AnimationPlayer::OnFrame() {
  const AnimationClip* clip = playing_.Get();
  if (!clip) return;
  time_ += GetEngine().DeltaTime();
  binding_.Sample(*clip, Object(), time_);
  // Tested after sampling, so the final pose is written before the handle goes: with a length of 1
  // and time_ going from 0.98 to 1.01, the clip is sampled at 1.01 and then released.
  if (!clip->Loops() && time_ >= clip->Length()) playing_.Reset();
}

}  // namespace platform
